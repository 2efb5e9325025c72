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

// Names the textures of a theme's atlas that the grid, the palette and the thumbnails draw, and finds the theme
// record a screen draws with.
class ColourTheme {
public:
    using Textures = std::vector<std::shared_ptr<kit::Texture>>;

    ColourTheme() = delete;

    // The theme of that name from the asset manager. A name no theme has (the editor's "theme9", a player's
    // puzzle) gives the default theme, logged once per name; null without an asset manager or a default theme.
    static std::shared_ptr<ThemeData> findTheme(const std::string& name);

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
