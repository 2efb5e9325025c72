#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

// The files of the asset folders as both asset stores read them: which kinds of file they take, and the walk
// over a file or folder of local storage.
class AssetFiles {
public:
    AssetFiles() = delete;

    // The largest picture shipped, a theme atlas of 1978 x 1508, fits with room; a data test holds every
    // shipped picture to these. Decoded, a picture at the limit takes 16 MB.
    static constexpr int MAX_IMAGE_PIXELS = 2048 * 2048;
    static constexpr int MAX_IMAGE_SIDE = 4096;
    // How many folders deep a walk goes below the one it starts from.
    static constexpr int MAX_FOLDER_DEPTH = 8;

    // The extension in lower case: "png", "jpg", "jpeg", "atf", "mp3", "xml" or "fnt".
    static bool isSupportedKind(const std::string& kind);
    // The largest file of a kind that is read, far above the largest shipped one of that kind.
    static std::size_t maxBytesOf(const std::string& kind);
    // Why the image in the bytes is not decoded (larger than any the game ships, read from its header), or none.
    static std::optional<std::string> imageRefusal(const std::vector<std::uint8_t>& bytes);

    // Calls onFile for the file, or for every file below the folder in the order the storage lists them; a path
    // that does not exist is reported through log and costs nothing else, and hidden entries are skipped. Each
    // folder is walked once however links lead back to it, and no deeper than MAX_FOLDER_DEPTH; a folder left out
    // goes to onSkipped with the reason.
    static void walk(const std::filesystem::path& path, const std::function<void(const std::string&)>& log,
                     const std::function<void(const std::filesystem::path&)>& onFile,
                     const std::function<void(const std::filesystem::path&, const std::string&)>& onSkipped = {});
};

}  // namespace pelk
