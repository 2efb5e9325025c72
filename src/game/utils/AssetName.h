#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// The name an asset is found by, taken from its path: "%20" reads as a blank, and the name is the end of the last
// path segment made of letters, digits, underscores, blanks and hyphens, before a dot and an extension of one to
// four letters or digits. Shared by the asset manager and the resource manager.
struct AssetName {
    std::string base;
    std::string extension;

    // None when the path holds no such name.
    static std::optional<AssetName> fromPath(std::string_view path);
    // The extension in lower case, which decides how the file is read.
    std::string kind() const;
};

}  // namespace pelk
