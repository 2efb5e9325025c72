#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk {

// The achievements the game service knows: each game-side name with the identifier the service issued for it.
// The one table of these identifiers; the platform layer reads it both ways. Static.
class GameServiceAchievements {
public:
    struct Entry {
        const char* name;
        const char* serviceId;
    };

    GameServiceAchievements() = delete;

    static const std::vector<Entry>& table();
    // None for a name the service has no entry for (the move totals, "zen_1", stages outside the table).
    static std::optional<std::string> serviceIdFor(std::string_view name);
    static std::optional<std::string> nameFor(std::string_view serviceId);
};

}  // namespace pelk
