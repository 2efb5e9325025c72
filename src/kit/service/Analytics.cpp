/*
 * Appends each event to a log file as one line of tab-separated fields, and remembers the version
 * and session key in one static state. The version has to be set before startSession if the start
 * line is to carry it.
 */
#include "kit/service/Analytics.h"

#include <fstream>

#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"

namespace kit {

namespace {

struct Session {
    std::string version;
    // Held only so that a real service could be given it; no path writes it anywhere.
    std::string key;
};

Session& session() {
    static Session state;
    return state;
}

}  // namespace

std::filesystem::path Analytics::logPath() { return StorageFolders::resolve(StorageFolder::ApplicationStorage, LOG_FILE); }

void Analytics::setAppVersion(const std::string& version) { session().version = version; }

const std::string& Analytics::appVersion() { return session().version; }

bool Analytics::startSession(const std::string& sessionKey) {
    if (sessionKey.empty()) return false;
    if (hasSession()) return true;
    std::map<std::string, std::string> parameters;
    if (!session().version.empty()) parameters["version"] = session().version;
    // The key is kept only after the line is written, so a failed start leaves no session and can
    // be tried again.
    if (!logEvent(SESSION_START, parameters)) return false;
    session().key = sessionKey;
    return true;
}

bool Analytics::hasSession() { return !session().key.empty(); }

bool Analytics::logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    const auto path = logPath();
    LocalFiles::createDirectories(path.parent_path());
    std::ofstream out(path, std::ios::app);
    out << name;
    // A start with version 1.2 gives the name, a tab, then version=1.2; parameters come in key
    // order.
    for (const auto& [key, value] : parameters) out << '\t' << key << '=' << value;
    out << '\n';
    // A failed open, write or flush all leave the stream in a failed state, so this one test
    // covers them.
    return static_cast<bool>(out.flush());
}

void Analytics::reset() { session() = {}; }

}  // namespace kit
