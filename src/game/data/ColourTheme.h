#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Texture;
}

namespace pelk {

class ThemeData;

// Names the textures of a theme's atlas that the grid, the palette and the thumbnails draw.
class ColourTheme {
public:
    using Textures = std::vector<std::shared_ptr<kit::Texture>>;

    ColourTheme() = delete;

    static std::string staticTextureName(int colour);
    static std::string foldTexturePrefix(int colour);

    // The still square of each colour in colour order; none while the atlas is not loaded.
    static std::optional<Textures> getStaticTextures(const ThemeData& theme);
    // The fold frames of each colour in name order; empty while the atlas is not loaded.
    static std::vector<Textures> getFoldingTextureGroups(const ThemeData& theme);
    // The still squares again, for the palette; empty while the atlas is not loaded.
    static Textures getPallettTextures(const ThemeData& theme);
};

}  // namespace pelk
