/*
 * Matches extensions against a fixed list and walks storage depth first, passing files to a
 * callback. The walk does not check kinds itself.
 */
#include "game/utils/AssetFiles.h"

#include <algorithm>
#include <array>

#include "kit/storage/LocalFiles.h"

namespace pelk {

bool AssetFiles::isSupportedKind(const std::string& kind) {
    static const std::array<const char*, 7> kinds = {"png", "jpg", "jpeg", "atf", "mp3", "xml", "fnt"};
    // The match is case-sensitive: "PNG" fails, so callers pass lower case.
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* supported) { return kind == supported; });
}

void AssetFiles::walk(const std::filesystem::path& path, const std::function<void(const std::string&)>& log,
                      const std::function<void(const std::filesystem::path&)>& onFile) {
    if (!kit::LocalFiles::exists(path)) {
        log("File or directory not found: '" + path.string() + "'");
        return;
    }
    const std::string fileName = path.filename().string();
    // Tested before the folder check, so a hidden folder is skipped with everything below it.
    if (!fileName.empty() && fileName[0] == '.') return;
    if (kit::LocalFiles::isDirectory(path)) {
        for (const auto& entry : kit::LocalFiles::list(path)) walk(entry, log, onFile);
        return;
    }
    onFile(path);
}

}  // namespace pelk
