#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kit {

// Analytics events. With no analytics service on this machine, each event is appended as one line to a log
// file in application storage, where it can be checked. Static: one session per run.
class Analytics {
public:
    static constexpr const char* LOG_FILE = "analytics.log";
    // The line a session start writes; the key that opened the session is never written.
    static constexpr const char* SESSION_START = "Session Start";

    Analytics() = delete;

    // The application version that the session start reports.
    static void setAppVersion(const std::string& version);
    static const std::string& appVersion();
    // Opens the run's session with the service key and writes its start line; false for an empty key or a line
    // that could not be written. A second start of a run writes nothing more.
    static bool startSession(const std::string& sessionKey);
    static bool hasSession();

    // False when the line could not be written.
    static bool logEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
    static std::filesystem::path logPath();

    // Forgets the version and the session, as at start; for tests.
    static void reset();
};

}  // namespace kit
