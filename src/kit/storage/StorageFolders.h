#pragma once

#include <filesystem>
#include <optional>

namespace kit {

enum class StorageFolder {
    // Read-only assets shipped with the game: "assets" beside the executable, else those installed with it
    // (share/pelk/assets beside its bin/), else the source tree's.
    Application,
    // The application's private folder that lasts until the game is removed.
    ApplicationStorage,
    // The application's cache, which the system may empty.
    Cache,
    // The user's documents.
    Documents,
};

// Where the four storage folders lie. Static. Each is taken from its setting, else from its environment variable
// (PELK_ASSETS_DIR, PELK_STORAGE_DIR, PELK_CACHE_DIR, PELK_DOCUMENTS_DIR), else from the machine.
class StorageFolders {
public:
    StorageFolders() = delete;

    static std::filesystem::path path(StorageFolder folder);
    // The path of `relative` inside a folder.
    static std::filesystem::path resolve(StorageFolder folder, const std::filesystem::path& relative);
    // An empty value removes the setting.
    static void setPath(StorageFolder folder, std::optional<std::filesystem::path> path);
    static const char* environmentVariable(StorageFolder folder);
};

}  // namespace kit
