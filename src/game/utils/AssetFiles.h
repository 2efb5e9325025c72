#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace pelk {

// The files of the asset folders as both asset stores read them: which kinds of file they take, and the walk
// over a file or folder of local storage.
class AssetFiles {
public:
    AssetFiles() = delete;

    // The extension in lower case: "png", "jpg", "jpeg", "atf", "mp3", "xml" or "fnt".
    static bool isSupportedKind(const std::string& kind);

    // Calls onFile for the file, or for every file below the folder in the order the storage lists them; a path
    // that does not exist is reported through log and costs nothing else, and hidden entries are skipped.
    static void walk(const std::filesystem::path& path, const std::function<void(const std::string&)>& log,
                     const std::function<void(const std::filesystem::path&)>& onFile);
};

}  // namespace pelk
