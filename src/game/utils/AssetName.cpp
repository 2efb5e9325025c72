/*
 * Takes an asset's name and extension from the last segment of a path, or gives nothing when
 * either part is unusable.
 */
#include "game/utils/AssetName.h"

#include <cctype>

namespace pelk {

namespace {
bool isNameCharacter(char c) {
    // The cast matters: a negative char passed to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '-';
}
}  // namespace

std::optional<AssetName> AssetName::fromPath(std::string_view path) {
    std::string text;
    text.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path.substr(i, 3) == "%20") {
            text += ' ';
            // Skips two characters; the loop's own step skips the third.
            i += 2;
        } else {
            text += path[i];
        }
    }
    const auto slash = text.find_last_of("/\\");
    const std::string segment = slash == std::string::npos ? text : text.substr(slash + 1);

    const auto dot = segment.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > 4) return std::nullopt;
    for (char c : extension) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    }
    // Walks back from the dot over name characters only: "old(2)hero.png" gives "hero", and
    // "hero(2).png" gives nothing because ")" touches the dot.
    std::size_t start = dot;
    while (start > 0 && isNameCharacter(segment[start - 1])) --start;
    if (start == dot) return std::nullopt;
    return AssetName{segment.substr(start, dot - start), extension};
}

std::string AssetName::kind() const {
    std::string lower = extension;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace pelk
