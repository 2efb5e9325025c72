#include "game/data/GameServiceAchievements.h"

namespace pelk {

const std::vector<GameServiceAchievements::Entry>& GameServiceAchievements::table() {
    static const std::vector<Entry> entries = {
        {"stage_done_1", "CgkIpelk0EAIQAQ"},      {"stage_done_2", "CgkIpelk0EAIQAg"},
        {"stage_done_3", "CgkIpelk0EAIQAw"},      {"stage_done_4", "CgkIpelk0EAIQBA"},
        {"stage_done_5", "CgkIpelk0EAIQBQ"},      {"stage_done_5C1", "CgkIpelk0EAIQBg"},
        {"stage_done_Pat1", "CgkIpelk0EAIQBw"},   {"stage_perfect_1", "CgkIpelk0EAIQCA"},
        {"stage_perfect_2", "CgkIpelk0EAIQCQ"},   {"stage_perfect_3", "CgkIpelk0EAIQCg"},
        {"stage_perfect_4", "CgkIpelk0EAIQCw"},   {"stage_perfect_5", "CgkIpelk0EAIQDA"},
        {"stage_perfect_5C1", "CgkIpelk0EAIQDQ"}, {"stage_perfect_Pat1", "CgkIpelk0EAIQDg"},
        {"failed_first", "CgkIpelk0EAIQDw"},      {"perfected_1", "CgkIpelk0EAIQEA"},
        {"perfected_5", "CgkIpelk0EAIQEQ"},       {"perfected_10", "CgkIpelk0EAIQEg"},
        {"perfected_20", "CgkIpelk0EAIQEw"},      {"perfected_30", "CgkIpelk0EAIQFA"},
    };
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

}  // namespace pelk
