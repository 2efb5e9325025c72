// Writes every theme atlas, full and half size: make_themes <assets folder>.

#include "AtlasBuilder.h"
#include "Names.h"
#include "ThemeArt.h"
#include "ThemePalette.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

using namespace pelk::art;

// Draws one theme at one size: a flat square and its fold frames for each colour go into a single
// atlas, which is written once at the end. Colours count from 1 in the sprite names but from 0 in
// base and prints, so theme.colours must not exceed the length of either.
void writeTheme(const ThemePalette& theme, const std::string& root, bool half) {
    const double scale = half ? HALF_SCALE : 1.0;
    const int side = static_cast<int>(std::lround(SQUARE * scale));
    AtlasBuilder atlas;
    for (int k = 1; k <= theme.colours; ++k) {
        // The seed leaves out the size, so the full and half atlases get the same one. Colour 2 of
        // a theme whose atlas name has 6 letters gets 202 + 42 = 244.
        const unsigned seed = static_cast<unsigned>(k * 101 + theme.atlas.size() * 7);
        const Raster square = paperSquare(side, theme.base[k - 1], theme.prints[k - 1], seed);
        const std::string stem = "sq" + std::to_string(k);
        atlas.add(numbered(stem + "_static_", 0), square, true);
        // The frames sample a full-size square so both sizes fold the same paper.
        const Raster source = half ? paperSquare(SQUARE, theme.base[k - 1], theme.prints[k - 1], seed) : square;
        for (int frame = 0; frame < FOLD_FRAMES; ++frame) {
            atlas.add(numbered(stem + "_fold_", frame), foldFrame(source, scale, frame, FOLD_FRAMES));
        }
    }
    const std::string name = std::string(theme.atlas) + (half ? "_half" : "_full");
    const std::string folder = root + (half ? "/themeTextures_png_half" : "/themeTextures_png");
    // Makes missing parent folders too, and accepts a folder that is already there.
    std::filesystem::create_directories(folder);
    atlas.write(folder, name + ".png", name + ".xml");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_themes <assets folder>\n");
        return 2;
    }
    try {
        for (const ThemePalette& theme : THEME_PALETTES) {
            writeTheme(theme, argv[1], false);
            writeTheme(theme, argv[1], true);
        }
    } catch (const std::exception& error) {
        // A failure ends the run: themes already written stay on disk, later ones are skipped.
        std::fprintf(stderr, "make_themes: %s\n", error.what());
        return 1;
    }
    return 0;
}
