// Draws every generated picture on one page for review: make_contact_sheet <assets folder> <output png>.
// Theme folds are shown in place: each strip plays a fold over the cell above a cell of the same colour.

#include "Drawing.h"
#include "PngWriter.h"
#include "ThemePalette.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pelk::art;
namespace fs = std::filesystem;

struct Region {
    int x, y, w, h;
};

// Holds the image without freeing it: whoever calls loadAtlas destroys `image` when done. The map
// keeps regions sorted by name, which also fixes the order in which the start-up pictures are laid
// out.
struct Atlas {
    cairo_surface_t* image = nullptr;
    std::map<std::string, Region> regions;
};

cairo_surface_t* loadPng(const std::string& path) {
    // Cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer, so the status is what has to be tested. On success the caller owns the surface.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot read " + path);
    }
    return surface;
}

Atlas loadAtlas(const std::string& xmlPath) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(xmlPath.c_str()) != tinyxml2::XML_SUCCESS) {
        throw std::runtime_error("cannot read " + xmlPath);
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    Atlas atlas;
    // The image path in the XML is taken relative to the XML file's own folder, so the tool can
    // run from any working directory.
    atlas.image = loadPng((fs::path(xmlPath).parent_path() / root->Attribute("imagePath")).string());
    for (const auto* sub = root->FirstChildElement("SubTexture"); sub != nullptr;
         sub = sub->NextSiblingElement("SubTexture")) {
        // A name that occurs twice keeps its last rectangle.
        atlas.regions[sub->Attribute("name")] = {sub->IntAttribute("x"), sub->IntAttribute("y"),
                                                 sub->IntAttribute("width"), sub->IntAttribute("height")};
    }
    return atlas;
}

// Draws region `r` of `image` with its top-left at (x, y), scaled by `scale`.
void drawRegion(cairo_t* cr, cairo_surface_t* image, const Region& r, double x, double y, double scale) {
    // The save and restore keep the move, scale and clip from leaking into later drawing. The
    // blend operator set by the caller is carried into the saved state, so the same helper serves
    // for multiply and screen layers.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, r.w, r.h);
    cairo_clip(cr);
    // Shifting the image by -r.x and -r.y puts the region's corner at the origin, where the clip
    // above lets only that region through; its atlas neighbours stay hidden.
    cairo_set_source_surface(cr, image, -r.x, -r.y);
    // The filter belongs to the source pattern, and setting a new source replaces that pattern, so
    // this has to come after it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Leaves the label colour set on the context, so code that draws a heading afterwards sets its own
// colour first.
void label(cairo_t* cr, const Fonts& fonts, const std::string& text, double cx, double cy, double size = 10) {
    setColour(cr, 0xD8D2C8);
    fonts.centred(cr, text, cx, cy, size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_contact_sheet <assets folder> <output png>\n");
        return 2;
    }
    // Exceptions from loading, from a region name looked up with `at`, or from writing all end in
    // the handler below with exit code 1; a wrong argument count gives 2.
    try {
        const std::string root = argv[1];
        const Fonts fonts(root + "/fonts");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root + "/textures_png/1x")) {
            if (entry.path().extension() == ".png") {
                names.push_back(entry.path().stem().string());
            }
        }
        // Directory iteration has no guaranteed order; sorting keeps the page layout the same from
        // run to run.
        std::sort(names.begin(), names.end());

        constexpr int WIDTH = 2400;
        constexpr int CELL_W = 150;
        constexpr int CELL_H = 130;
        const int columns = WIDTH / CELL_W;
        // Rounds up so a partly filled last row still gets space: with 16 columns, 17 names give
        // (17 + 15) / 16 = 2 rows.
        const int uiRows = static_cast<int>((names.size() + columns - 1) / columns);
        const int uiHeight = 60 + uiRows * CELL_H;
        constexpr double FOLD_SCALE = 0.5;
        constexpr int STRIP_ROW = 96;
        // One strip is drawn per colour of each theme, two strips side by side, so an odd total
        // needs the rounding up below. The count must match the loop that draws them, because the
        // sections underneath are placed from it.
        int series = 0;
        for (const ThemePalette& theme : THEME_PALETTES) {
            series += theme.colours;
        }
        const int foldRows = (series + 1) / 2;
        const int foldTop = uiHeight + 40;
        const int startupTop = foldTop + foldRows * STRIP_ROW + 40;
        const int inUseTop = startupTop + 640;
        const int height = inUseTop + 380;

        cairo_t* cr = newCanvas(WIDTH, height, 1);
        setColour(cr, TABLE);
        cairo_paint(cr);
        setColour(cr, CREAM);
        fonts.centred(cr, "Interface textures (1x)", WIDTH / 2.0, 28, 20);
        for (std::size_t i = 0; i < names.size(); ++i) {
            cairo_surface_t* image = loadPng(root + "/textures_png/1x/" + names[i] + ".png");
            const int w = cairo_image_surface_get_width(image);
            const int h = cairo_image_surface_get_height(image);
            // Shrinks to fit but never enlarges, leaving 12 pixels at the sides and 30 in height
            // for the name. A 276 by 100 picture gets min(1, 138 / 276, 1) = 0.5.
            const double scale = std::min({1.0, (CELL_W - 12.0) / w, (CELL_H - 30.0) / h});
            // Entry 17 falls in column 1 of row 1, so its centre is at x = 225 and its top at y =
            // 180.
            const double cx = (static_cast<int>(i) % columns + 0.5) * CELL_W;
            const double top = 50 + (static_cast<int>(i) / columns) * CELL_H;
            cairo_rectangle(cr, cx - CELL_W / 2.0 + 4, top, CELL_W - 8, CELL_H - 8);
            setColour(cr, 0x2B272C);
            cairo_fill(cr);
            drawRegion(cr, image, {0, 0, w, h}, cx - w * scale / 2, top + 4 + (CELL_H - 30 - h * scale) / 2, scale);
            label(cr, fonts, names[i], cx, top + CELL_H - 18, names[i].size() > 22 ? 7.5 : 9);
            cairo_surface_destroy(image);
        }

        setColour(cr, CREAM);
        fonts.centred(cr, "Theme squares and folds (full size, shown at half)", WIDTH / 2.0, foldTop - 14, 20);
        // Runs on across themes, not restarting for each: even numbers go in the left half, odd
        // ones in the right. Strip 5 thus starts at x = 1220, on the third line.
        int row = 0;
        for (const ThemePalette& theme : THEME_PALETTES) {
            const Atlas atlas = loadAtlas(root + "/themeTextures_png/" + std::string(theme.atlas) + "_full.xml");
            for (int k = 1; k <= theme.colours; ++k, ++row) {
                const double left = (row % 2) * (WIDTH / 2.0) + 20;
                const double top = foldTop + (row / 2) * STRIP_ROW;
                const std::string stem = "sq" + std::to_string(k);
                label(cr, fonts, std::string(theme.atlas) + " " + stem, left + 45, top + 40, 10);
                const Region square = atlas.regions.at(stem + "_static_0000");
                // The next colour of the theme, wrapping at the end: with 4 colours, k = 4 gives 4
                // % 4 + 1 = 1.
                const Region other = atlas.regions.at("sq" + std::to_string(k % theme.colours + 1) + "_static_0000");
                const double cell = 64 * FOLD_SCALE;
                for (int frame = 0; frame < 20; frame += 1) {
                    char name[32];
                    std::snprintf(name, sizeof name, "%s_fold_%04d", stem.c_str(), frame);
                    const auto found = atlas.regions.find(name);
                    // A missing frame ends the strip early without an error, unlike the missing
                    // still squares above, which throw.
                    if (found == atlas.regions.end()) {
                        break;
                    }
                    // Frames are 54 pixels apart while a 150-pixel fold picture takes 75 at half
                    // size, so neighbouring pictures overlap at their margins. The last one ends
                    // near x = left + 1175, inside its half of the page.
                    const double fx = left + 95 + frame * 54;
                    // The cell being folded over shows another colour; the cell below already has this one.
                    drawRegion(cr, atlas.image, other, fx, top + 8, cell / other.w);
                    // Still squares are stored larger than a cell, so each is scaled by its own
                    // width to come out exactly 32 pixels wide.
                    drawRegion(cr, atlas.image, square, fx, top + 8 + cell, cell / square.w);
                    const Region& r = found->second;
                    // The fold picture is larger than a cell and is centred on the upper one, the
                    // cell it lands on. Its lower part therefore reaches over the cell below,
                    // where the flap starts.
                    drawRegion(cr, atlas.image, r, fx + cell / 2 - r.w * FOLD_SCALE / 2,
                               top + 8 + cell / 2 - r.h * FOLD_SCALE / 2, FOLD_SCALE);
                }
            }
            cairo_surface_destroy(atlas.image);
        }

        // A puzzle as the grid view draws it: 65-pixel tiles, higher colours on top, then both paper overlays.
        {
            const Atlas atlas = loadAtlas(root + "/themeTextures_png/theme5Col_full.xml");
            cairo_surface_t* screen = loadPng(root + "/textures_png/1x/overlayScreen.png");
            cairo_surface_t* multiply = loadPng(root + "/textures_png/1x/overlayMultiply.png");
            const double left = 1300;
            const double top = startupTop;
            const double scale = 0.9;
            cairo_save(cr);
            cairo_translate(cr, left, top);
            cairo_scale(cr, scale, scale);
            // The board is 16 by 10 cells of 64 pixels. The clip trims the outer tiles, which
            // stick out half a pixel.
            cairo_rectangle(cr, 0, 0, 1024, 640);
            cairo_clip(cr);
            setColour(cr, 0x000000);
            cairo_paint(cr);
            int colourAt[160];
            for (int i = 0; i < 160; ++i) {
                const int x = i % 16;
                const int y = i / 16;
                // A fixed formula gives a mixed board with colours 1 to 5 that is identical on
                // every run. Column 7, row 5 gives 1 + (2 + 2 + 2) % 5 = 2, and the cell above it
                // gives 1 + (2 + 2 + 1) % 5 = 1.
                colourAt[i] = 1 + ((x / 3 + y / 2 + (x * y) % 3) % 5);
            }
            // One pass per colour sets the stacking: tiles overlap by a pixel, and the later pass
            // wins there.
            for (int colour = 1; colour <= 5; ++colour) {
                const Region square = atlas.regions.at("sq" + std::to_string(colour) + "_static_0000");
                for (int i = 0; i < 160; ++i) {
                    if (colourAt[i] == colour) {
                        // A 65-pixel tile on a 64-pixel grid starts half a pixel early, so it
                        // overhangs its cell equally on all sides.
                        drawRegion(cr, atlas.image, square, (i % 16) * 64 - 0.5, (i / 16) * 64 - 0.5, 65.0 / square.w);
                    }
                }
            }
            // One fold in flight, travelling up into the cell at column 7, row 4.
            const Region fold = atlas.regions.at("sq2_fold_0011");
            // Centres the 150-pixel frame on the cell: 448 + 32 - 75 = 405 across and 256 + 32 -
            // 75 = 213 down. The cell below holds colour 2 by the formula above, so the sq2 paper
            // folds out of a matching square into colour 1.
            drawRegion(cr, atlas.image, fold, 7 * 64 + 32 - 75, 4 * 64 + 32 - 75, 1);
            // A tap on a square of the picked colour presses it in.
            cairo_surface_t* press = loadPng(root + "/textures_png/1x/press_shadow_0002.png");
            drawRegion(cr, press, {0, 0, 64, 64}, 3 * 64, 6 * 64, 1);
            cairo_surface_destroy(press);
            // The overlays come last so that they also tint the fold and the pressed square. The
            // restore afterwards brings back the normal operator, along with the old clip and
            // scale.
            cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
            cairo_set_source_surface(cr, screen, 0, 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_surface(cr, multiply, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(screen);
            cairo_surface_destroy(multiply);
            cairo_surface_destroy(atlas.image);
        }

        setColour(cr, CREAM);
        fonts.centred(cr, "Start-up pictures", WIDTH / 2.0, startupTop - 14, 20);
        cairo_surface_t* splash = loadPng(root + "/embedded/Background.png");
        // At half size the picture is 320 by 568, so it ends at x = 340, just before the preload
        // pictures start at 360.
        drawRegion(cr, splash, {0, 0, 640, 1136}, 20, startupTop, 0.5);
        cairo_surface_destroy(splash);
        const Atlas preload = loadAtlas(root + "/embedded/preload.xml");
        double x = 360;
        for (const auto& [name, region] : preload.regions) {
            // Limits each picture to 260 pixels wide without enlarging small ones. The next start
            // follows from the drawn width: a 520-pixel region is drawn at 0.5 and moves x on by
            // 260 + 30.
            const double scale = std::min(1.0, 260.0 / region.w);
            drawRegion(cr, preload.image, region, x, startupTop + 20, scale);
            label(cr, fonts, name, x + region.w * scale / 2, startupTop + 320, 11);
            x += region.w * scale + 30;
        }
        cairo_surface_destroy(preload.image);

        // Pieces as the screens combine them: a palette strip with its shading and a folded corner, the result
        // sticker with a move count, and the target image with its two numbers.
        setColour(cr, CREAM);
        fonts.centred(cr, "In use", WIDTH / 2.0, inUseTop - 14, 20);
        {
            const Atlas atlas = loadAtlas(root + "/themeTextures_png/theme1_full.xml");
            const double slotW = 212;
            const double slotH = 284;
            for (int k = 3; k >= 0; --k) {
                const Region square = atlas.regions.at("sq" + std::to_string(k + 1) + "_static_0000");
                const double x = 20 + slotW * k;
                cairo_save(cr);
                cairo_rectangle(cr, x, inUseTop + 20, slotW, slotH);
                cairo_clip(cr);
                // Both terms divide by the square's height, so the taller slot side decides and
                // the square fills all 284 pixels. Being as wide as it is high, it is aligned to
                // the slot's right edge and hangs 72 pixels out on the left, where the clip cuts
                // it.
                const double scale = std::max(slotH / square.h, slotW / square.h);
                drawRegion(cr, atlas.image, square, x + slotW - square.w * scale, inUseTop + 20, scale);
                char suffix[8];
                std::snprintf(suffix, sizeof suffix, "_%02d", k + 1);
                // The multiply layer goes on before the screen layer, the reverse of the puzzle
                // board above. Both operators stay inside this slot's save and restore.
                for (const auto& [stem, op] : {std::pair{"palleteStripMultiply", CAIRO_OPERATOR_MULTIPLY},
                                               std::pair{"palleteStripScreen", CAIRO_OPERATOR_SCREEN}}) {
                    cairo_surface_t* shade = loadPng(root + "/textures_png/1x/" + stem + suffix + ".png");
                    cairo_set_operator(cr, op);
                    drawRegion(cr, shade, {0, 0, 212, 284}, x, inUseTop + 20, 1);
                    cairo_surface_destroy(shade);
                }
                cairo_restore(cr);
            }
            cairo_surface_t* corner = loadPng(root + "/textures_png/1x/palette_fold_0009.png");
            // The width after enlarging is needed to set the corner's right edge at 20 + 424 =
            // 444, the border between the second and third slots.
            const double cornerW = cairo_image_surface_get_width(corner) * 1.5;
            drawRegion(cr, corner, {0, 0, cairo_image_surface_get_width(corner), cairo_image_surface_get_height(corner)},
                       20 + slotW * 2 - cornerW, inUseTop + 19, 1.5);
            cairo_surface_destroy(corner);
            cairo_surface_destroy(atlas.image);

            cairo_surface_t* sticker = loadPng(root + "/textures_png/1x/roundStickers_perfectGold.png");
            const double sx = 900;
            const double sy = inUseTop + 40;
            drawRegion(cr, sticker, {0, 0, 250, 250}, sx, sy, 1);
            cairo_surface_destroy(sticker);
            setColour(cr, 0xF5F2DE);
            fonts.centred(cr, "12", sx + 124 + 60, sy - 15 + 100, 80, true);

            cairo_surface_t* target = loadPng(root + "/textures_png/1x/gameUI_topGold_trans.png");
            const double tx = 1250;
            const double ty = inUseTop + 60;
            const int tw = cairo_image_surface_get_width(target);
            const int th = cairo_image_surface_get_height(target);
            cairo_save(cr);
            // Picture and numbers share this scale, so the text positions are given in the
            // picture's own pixels: (32, 47) lands 51.2 right of and 75.2 below its corner.
            cairo_translate(cr, tx, ty);
            cairo_scale(cr, 1.6, 1.6);
            drawRegion(cr, target, {0, 0, tw, th}, 0, 0, 1);
            setColour(cr, 0x37181C);
            fonts.centred(cr, "7", 32, 47, 30);
            setColour(cr, 0xFBEFC7);
            fonts.centred(cr, "3", 76, 47, 30);
            cairo_restore(cr);
            cairo_surface_destroy(target);

            // Printed paper at grid size: pattern and colour both tell the colours apart.
            const Atlas printed = loadAtlas(root + "/themeTextures_png/themePat2_full.xml");
            for (int i = 0; i < 24; ++i) {
                // The colour steps by one both across and down, so squares that share a side
                // always differ. For i = 7, column 1 and row 1 give 1 + 2 % 4 = 3.
                const int colour = 1 + (i % 6 + i / 6) % 4;
                const Region square = printed.regions.at("sq" + std::to_string(colour) + "_static_0000");
                drawRegion(cr, printed.image, square, 1900 + (i % 6) * 65, inUseTop + 20 + (i / 6) * 65, 65.0 / square.w);
            }
            cairo_surface_destroy(printed.image);

            cairo_surface_t* box = loadPng(root + "/textures_png/1x/tutorialStickerBox.png");
            drawRegion(cr, box, {0, 0, 338, 150}, 1500, inUseTop + 40, 1);
            cairo_surface_destroy(box);
            setColour(cr, 0xFFFFFF);
            fonts.centred(cr, "Pick a colour,", 1500 + 34 + 135, inUseTop + 40 + 55, 22);
            fonts.centred(cr, "then tap a square", 1500 + 34 + 135, inUseTop + 40 + 88, 22);
        }

        fs::create_directories(fs::path(argv[2]).parent_path());
        // The page is written only here, after everything has been drawn, so an earlier failure
        // leaves an existing output file untouched. The context still owns the target surface, so
        // it is destroyed after the write.
        writePng(cairo_get_target(cr), argv[2]);
        cairo_destroy(cr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_contact_sheet: %s\n", error.what());
        return 1;
    }
    return 0;
}
