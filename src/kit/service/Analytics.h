#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kit {

// Analytics events. With no analytics service on this machine, each event is appended as one line to a log
// file in application storage, where it can be checked.
class Analytics {
public:
    static constexpr const char* LOG_FILE = "analytics.log";

    Analytics() = delete;

    // False when the line could not be written.
    static bool logEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
    static std::filesystem::path logPath();
};

}  // namespace kit
