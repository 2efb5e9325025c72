/*
 * Decides which asset files are taken and finds them in local storage. A kind is checked against a
 * fixed list and given a size ceiling, and a picture is judged by its header alone, before the
 * cost of decoding it. The walk goes depth first, handing files to one callback and left-out
 * folders to another. Its set of visited folders lasts for a single call, so a later walk reads
 * the same folders again.
 */
#include "game/utils/AssetFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "kit/render/Bitmap.h"
#include "kit/storage/LocalFiles.h"

namespace pelk {

bool AssetFiles::isSupportedKind(const std::string& kind) {
    // The match is exact, so "PNG" is refused unless the caller lowers it first.
    static const std::array<const char*, 7> kinds = {"png", "jpg", "jpeg", "atf", "mp3", "xml", "fnt"};
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* supported) { return kind == supported; });
}

std::size_t AssetFiles::maxBytesOf(const std::string& kind) {
    // Shipped: data files of some kilobytes, pictures and sounds of about one megabyte.
    constexpr std::size_t MEGABYTE = 1024 * 1024;
    if (kind == "xml" || kind == "fnt") return 4 * MEGABYTE;
    return 32 * MEGABYTE;
}

std::optional<std::string> AssetFiles::imageRefusal(const std::vector<std::uint8_t>& bytes) {
    const auto size = kit::Bitmap::dimensions(bytes);
    // What has no header the decoder reads is left to it, and refused there.
    if (!size) return std::nullopt;
    const auto [width, height] = *size;
    // Both limits must hold: 4096 x 1024 is exactly 4194304 pixels and passes, while 4096 x 1025
    // fails on area and 5000 x 10 on its side.
    if (width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
        static_cast<std::int64_t>(width) * height <= MAX_IMAGE_PIXELS) {
        return std::nullopt;
    }
    return "its picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " is larger than any the game ships";
}

namespace {

struct Walk {
    const std::function<void(const std::string&)>& log;
    const std::function<void(const std::filesystem::path&)>& onFile;
    const std::function<void(const std::filesystem::path&, const std::string&)>& onSkipped;
    std::set<std::pair<std::uintmax_t, std::uintmax_t>> folders;

    void skip(const std::filesystem::path& path, const std::string& reason) const {
        // onSkipped may be empty, and calling an empty std::function throws.
        if (onSkipped) onSkipped(path, reason);
    }

    void visit(const std::filesystem::path& path, int depth) {
        if (!kit::LocalFiles::exists(path)) {
            log("File or directory not found: '" + path.string() + "'");
            return;
        }
        const std::string fileName = path.filename().string();
        // This applies to the starting path too. A path ending in a slash has an empty filename,
        // hence the check before indexing.
        if (!fileName.empty() && fileName[0] == '.') return;
        if (!kit::LocalFiles::isDirectory(path)) {
            onFile(path);
            return;
        }
        struct stat status {};
        // A link back up the tree would lead round for ever; one to a folder met already would load it again.
        if (::stat(path.c_str(), &status) != 0 ||
            !folders.emplace(static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino))
                 .second) {
            skip(path, "a folder already read");
            return;
        }
        // The start has depth 0, so a folder at depth 8 is still listed and one at 9 is not. Files
        // returned earlier, so those inside a depth 8 folder are delivered.
        if (depth > AssetFiles::MAX_FOLDER_DEPTH) {
            skip(path, "folders nested deeper than " + std::to_string(AssetFiles::MAX_FOLDER_DEPTH));
            return;
        }
        for (const auto& entry : kit::LocalFiles::list(path)) visit(entry, depth + 1);
    }
};

}  // namespace

void AssetFiles::walk(const std::filesystem::path& path, const std::function<void(const std::string&)>& log,
                      const std::function<void(const std::filesystem::path&)>& onFile,
                      const std::function<void(const std::filesystem::path&, const std::string&)>& onSkipped) {
    Walk{log, onFile, onSkipped, {}}.visit(path, 0);
}

}  // namespace pelk
