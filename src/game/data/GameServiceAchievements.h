#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelk {

class Configuration;

// The achievements the game service knows: each game-side name with the identifier the service issued for it,
// which the configuration holds. The platform layer reads the table both ways. Static.
class GameServiceAchievements {
public:
    struct Entry {
        std::string name;
        std::string serviceId;
    };

    // The game-side names the service has an entry for; the move totals, "zen_1" and the stage "Conv" have none.
    static constexpr std::array<std::string_view, 20> NAMES = {
        "stage_done_1",      "stage_done_2",      "stage_done_3",      "stage_done_4",    "stage_done_5",
        "stage_done_5C1",    "stage_done_Pat1",   "stage_perfect_1",   "stage_perfect_2", "stage_perfect_3",
        "stage_perfect_4",   "stage_perfect_5",   "stage_perfect_5C1", "stage_perfect_Pat1", "failed_first",
        "perfected_1",       "perfected_5",       "perfected_10",      "perfected_20",    "perfected_30",
    };

    GameServiceAchievements() = delete;

    static bool isGameSideName(std::string_view name);
    // In the order of NAMES.
    static const std::vector<Entry>& table();
    // None for a name the service has no entry for.
    static std::optional<std::string> serviceIdFor(std::string_view name);
    static std::optional<std::string> nameFor(std::string_view serviceId);
    // How the local stand-in of the service lists an identifier: by its configured title; an achievement without
    // one by its game-side name (logged), an identifier the table lacks as it is.
    static std::string titleFor(std::string_view serviceId);
    // The same with the titles of another configuration than the game's.
    static std::string titleFor(std::string_view serviceId, const Configuration& configuration);
};

}  // namespace pelk
