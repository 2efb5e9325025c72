/*
 * Turns a theme name into its record and colour numbers into atlas textures. Colours count from 1
 * while the lists count from 0, so colour 1 sits at index 0.
 */
#include "game/data/ColourTheme.h"

#include <set>

#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/render/TextureAtlas.h"
#include "kit/util/Log.h"

namespace pelk {

std::shared_ptr<ThemeData> ColourTheme::findTheme(const std::string& name) {
    const auto assets = Root::assets;
    if (!assets) return nullptr;
    if (auto theme = assets->getTheme(name)) return theme;
    // Every redraw asks again; one line per name is enough to find the puzzle.
    static std::set<std::string> logged;
    // The insert succeeds for a new name alone, which keeps repeated redraws from filling the log.
    if (logged.insert(name).second) {
        kit::Log::line("unknown theme " + name + ", drawn as " + PuzzleData::DEFAULT_THEME);
    }
    return assets->getTheme(PuzzleData::DEFAULT_THEME);
}

// Colour 3 gives "sq3_static_0000", the single still frame.
std::string ColourTheme::staticTextureName(int colour) { return "sq" + std::to_string(colour) + "_static_0000"; }

// The underscore after the number keeps colours apart: "sq1_fold_" does not match the frames of
// "sq10_fold_".
std::string ColourTheme::foldTexturePrefix(int colour) { return "sq" + std::to_string(colour) + "_fold_"; }

std::optional<ColourTheme::Textures> ColourTheme::getStaticTextures(const ThemeData& theme) {
    // No value means the atlas is absent, which differs from a loaded theme with zero colours.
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
    // Here that difference is dropped: an absent atlas gives an empty list.
    return getStaticTextures(theme).value_or(Textures{});
}

}  // namespace pelk
