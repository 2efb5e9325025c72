/*
 * Finds each storage folder through a chain that stops at the first answer: a path set in the
 * process, then the folder's environment variable, then the place the platform gives. The chain is
 * walked afresh at every call, so a changed setting or variable takes effect at once. The settings
 * are the shared state, and an answer found further down the chain is never stored in them.
 */
#include "kit/storage/StorageFolders.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "kit/storage/LocalFiles.h"
#include "kit/sys/ApplicationId.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

using Path = std::filesystem::path;

// Built on first use, so it is ready even when called during static initialisation. The enum's
// numeric value is the index, so the array needs one slot per StorageFolder value.
std::array<std::optional<Path>, 4>& settings() {
    static std::array<std::optional<Path>, 4> values;
    return values;
}

// A variable set to an empty string counts as unset, so the callers' fallbacks apply to it too.
std::optional<Path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return Path(value);
}

Path home() {
    if (auto value = environmentPath("HOME")) return *value;
    return std::filesystem::temp_directory_path();
}

Path applicationFolder() {
    Path base;
    // SDL allocates the string and the caller frees it. On null, base stays empty and "assets" is
    // looked up relative to the working directory.
    if (char* basePath = SDL_GetBasePath()) {
        base = basePath;
        SDL_free(basePath);
    }
    const Path beside = base / "assets";
    std::error_code error;
    // The error_code overload makes a folder that cannot be examined count as absent instead of
    // throwing.
    if (std::filesystem::is_directory(beside, error)) return beside;
#ifdef PELK_INSTALLED_ASSETS_DIR
    // Folds ".." textually: "/usr/bin/" with "../share/pelk/assets" becomes
    // "/usr/share/pelk/assets".
    const Path installed = (base / PELK_INSTALLED_ASSETS_DIR).lexically_normal();
    if (std::filesystem::is_directory(installed, error)) return installed;
#endif
#ifdef PELK_SOURCE_ASSETS_DIR
    return Path(PELK_SOURCE_ASSETS_DIR);
#else
    return beside;
#endif
}

Path storageFolder() {
    // SDL creates the folder when it answers; without an answer the XDG data home is used as SDL would.
    if (char* prefPath = SDL_GetPrefPath("", ApplicationId::id().c_str())) {
        Path path = prefPath;
        SDL_free(prefPath);
        return path;
    }
    const Path dataHome = environmentPath("XDG_DATA_HOME").value_or(home() / ".local" / "share");
    return dataHome / ApplicationId::id();
}

Path cacheFolder() { return environmentPath("XDG_CACHE_HOME").value_or(home() / ".cache") / ApplicationId::id(); }

// The documents entry of the user-dirs file: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::optional<Path> userDirsDocuments() {
    const Path configHome = environmentPath("XDG_CONFIG_HOME").value_or(home() / ".config");
    // A few lines as written; anything larger is no user-dirs file.
    constexpr std::size_t MAX_BYTES = 64 * 1024;
    const Path path = configHome / "user-dirs.dirs";
    // Having no user-dirs file is ordinary and stays silent; only a file that is there but refused
    // is logged.
    if (!LocalFiles::exists(path)) return std::nullopt;
    std::string error;
    const auto bytes = LocalFiles::read(path, &error, MAX_BYTES);
    if (!bytes) {
        // Asked for at every resolve: said once.
        static bool isLogged = false;
        if (!std::exchange(isLogged, true)) Log::line("[StorageFolders] " + error + "; documents in ~/Documents");
        return std::nullopt;
    }
    std::istringstream file(std::string(bytes->begin(), bytes->end()));
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(file, line)) {
        // A prefix test: other entries and comment lines are passed over, and the first matching
        // line decides the answer.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.empty() || value.back() != '"') return std::nullopt;
        value.pop_back();
        // "$HOME/Documents" leaves "/Documents", which relative_path turns into "Documents". With
        // its leading slash it would replace home() in the join instead of extending it.
        if (value.rfind("$HOME", 0) == 0) return home() / Path(value.substr(5)).relative_path();
        if (!value.empty() && value.front() == '/') return Path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

Path documentsFolder() {
    if (auto fromEnvironment = environmentPath("XDG_DOCUMENTS_DIR")) return *fromEnvironment;
    if (auto fromUserDirs = userDirsDocuments()) return *fromUserDirs;
    return home() / "Documents";
}

}  // namespace

const char* StorageFolders::environmentVariable(StorageFolder folder) {
    switch (folder) {
        case StorageFolder::Application: return "PELK_ASSETS_DIR";
        case StorageFolder::ApplicationStorage: return "PELK_STORAGE_DIR";
        case StorageFolder::Cache: return "PELK_CACHE_DIR";
        case StorageFolder::Documents: return "PELK_DOCUMENTS_DIR";
    }
    return "";
}

Path StorageFolders::path(StorageFolder folder) {
    // Tests whether a setting is present, not whether its path is empty.
    if (const auto& setting = settings()[static_cast<std::size_t>(folder)]) return *setting;
    if (auto fromEnvironment = environmentPath(environmentVariable(folder))) return *fromEnvironment;
    switch (folder) {
        case StorageFolder::Application: return applicationFolder();
        case StorageFolder::ApplicationStorage: return storageFolder();
        case StorageFolder::Cache: return cacheFolder();
        case StorageFolder::Documents: return documentsFolder();
    }
    return {};
}

// `relative` has to be a relative path: joining an absolute one discards the folder.
Path StorageFolders::resolve(StorageFolder folder, const Path& relative) { return path(folder) / relative; }

void StorageFolders::setPath(StorageFolder folder, std::optional<Path> path) {
    settings()[static_cast<std::size_t>(folder)] = std::move(path);
}

}  // namespace kit
