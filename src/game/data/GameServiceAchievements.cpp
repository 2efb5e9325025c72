/*
 * Translates between game-side names and service identifiers through one table, built from the
 * configuration on first use and kept for the whole run. Lookups in both directions scan it from
 * the front, and a title is found by going from identifier to name to configured title.
 */
#include "game/data/GameServiceAchievements.h"

#include <algorithm>

#include "game/data/Configuration.h"
#include "kit/util/Log.h"

namespace pelk {

bool GameServiceAchievements::isGameSideName(std::string_view name) {
    return std::find(NAMES.begin(), NAMES.end(), name) != NAMES.end();
}

const std::vector<GameServiceAchievements::Entry>& GameServiceAchievements::table() {
    // Built once, so the configuration must hold its identifiers before the first lookup.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> built;
        for (std::string_view name : NAMES) {
            // A name without a configured identifier is left out, so the table can be shorter than
            // NAMES.
            if (auto id = Configuration::instance().achievementId(name)) built.push_back({std::string(name), *id});
        }
        return built;
    }();
    return entries;
}

std::optional<std::string> GameServiceAchievements::serviceIdFor(std::string_view name) {
    for (const Entry& entry : table()) {
        if (name == entry.name) return entry.serviceId;
    }
    return std::nullopt;
}

std::optional<std::string> GameServiceAchievements::nameFor(std::string_view serviceId) {
    for (const Entry& entry : table()) {
        if (serviceId == entry.serviceId) return entry.name;
    }
    return std::nullopt;
}

std::string GameServiceAchievements::titleFor(std::string_view serviceId) {
    return titleFor(serviceId, Configuration::instance());
}

std::string GameServiceAchievements::titleFor(std::string_view serviceId, const Configuration& configuration) {
    // The name comes from the game's own table even when another configuration supplies the
    // titles.
    const auto name = nameFor(serviceId);
    if (!name) return std::string(serviceId);
    if (auto title = configuration.achievementTitle(*name)) return *title;
    kit::Log::line("achievement without a title: " + *name);
    return *name;
}

}  // namespace pelk
