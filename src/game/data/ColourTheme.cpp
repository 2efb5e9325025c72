#include "game/data/ColourTheme.h"

#include "game/data/ThemeData.h"
#include "kit/render/TextureAtlas.h"

namespace pelk {

std::string ColourTheme::staticTextureName(int colour) { return "sq" + std::to_string(colour) + "_static_0000"; }

std::string ColourTheme::foldTexturePrefix(int colour) { return "sq" + std::to_string(colour) + "_fold_"; }

std::optional<ColourTheme::Textures> ColourTheme::getStaticTextures(const ThemeData& theme) {
    if (!theme.atlas) return std::nullopt;
    Textures textures;
    for (int colour = 1; colour <= theme.numColours; ++colour) {
        textures.push_back(theme.atlas->getTexture(staticTextureName(colour)));
    }
    return textures;
}

std::vector<ColourTheme::Textures> ColourTheme::getFoldingTextureGroups(const ThemeData& theme) {
    std::vector<Textures> groups;
    if (!theme.atlas) return groups;
    for (int colour = 1; colour <= theme.numColours; ++colour) {
        groups.push_back(theme.atlas->getTextures(foldTexturePrefix(colour)));
    }
    return groups;
}

ColourTheme::Textures ColourTheme::getPallettTextures(const ThemeData& theme) {
    return getStaticTextures(theme).value_or(Textures{});
}

}  // namespace pelk
