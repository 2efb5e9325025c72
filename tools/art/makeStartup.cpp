// Writes the start-up pictures that the program embeds: the splash background at 1x and 2x and the preload
// atlas at 1x and 2x: make_startup <assets folder> (into <assets folder>/embedded); and the desktop's icon of
// the game (into <assets folder>/icons).

#include "AtlasBuilder.h"
#include "Drawing.h"
#include "Noise.h"
#include "PngWriter.h"
#include "Raster.h"
#include "ThemePalette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

using namespace pelk::art;

constexpr double PI = 3.14159265358979323846;

Raster takeRaster(cairo_t* cr) {
    Raster raster = Raster::fromSurface(cairo_get_target(cr));
    cairo_destroy(cr);
    return raster;
}

// The dark table under a soft pool of light, with a few loose sheets of paper near its edges. The caller
// destroys the surface.
cairo_surface_t* background(double scale) {
    const int w = static_cast<int>(640 * scale);
    const int h = static_cast<int>(1136 * scale);
    Raster raster(w, h);
    const Rgba table = rgbaOf(TABLE);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w - 0.5;
            const double v = (y + 0.5) / h - 0.36;
            double light = 0.8 + 0.85 * std::exp(-(u * u * 3 + v * v * 2.2));
            light += 0.035 * fractalNoise(x / (30 * scale), y / (30 * scale), 5, 3);
            const auto f = static_cast<float>(light);
            raster.at(x, y) = {table.r * f, table.g * f, table.b * f, 1};
        }
    }
    cairo_surface_t* surface = raster.toSurface();
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    struct Sheet {
        double x, y, side, turn;
        int colour;
    };
    const Sheet sheets[] = {{-20, 70, 150, -0.35, 1}, {70, -40, 120, 0.2, 2},  {560, 40, 140, 0.45, 3},
                            {600, 210, 90, -0.15, 4},  {-30, 1010, 160, 0.3, 4}, {590, 1060, 170, -0.4, 1}};
    for (const Sheet& sheet : sheets) {
        cairo_save(cr);
        cairo_translate(cr, sheet.x, sheet.y);
        cairo_rotate(cr, sheet.turn);
        const double half = sheet.side / 2;
        const auto square = [half](cairo_t* c) { cairo_rectangle(c, -half, -half, 2 * half, 2 * half); };
        softShadow(cr, square, 6, 0.55, 3, 6);
        paperFill(cr, square, darker(THEME_PALETTES[0].base[static_cast<std::size_t>(sheet.colour - 1)], 0.25), 0.06,
                  0.12);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return surface;
}

void mosaic(cairo_t* cr, double x, double y, double side, int cells, unsigned seed) {
    const ThemePalette& theme = THEME_PALETTES[0];
    const double cell = side / cells;
    for (int i = 0; i < cells * cells; ++i) {
        const auto pick = static_cast<std::size_t>((i * 7 + (i / cells) * 3 + seed) % 4);
        const double cx = x + (i % cells) * cell;
        const double cy = y + (i / cells) * cell;
        paperFill(cr, [&](cairo_t* c) { cairo_rectangle(c, cx, cy, cell, cell); }, theme.base[pick], 0.1, 0.1);
    }
}

// The logo's square, 140 a side with its top left at (x, y): four sheets, one turning its corner up.
void logoSquare(cairo_t* cr, double x, double y) {
    constexpr double SIDE = 140, CORNER = 40;
    const double right = x + SIDE, bottom = y + SIDE;
    softShadow(cr, [=](cairo_t* c) { cairo_rectangle(c, x, y, SIDE, SIDE); }, 5, 0.5, 0, 4);
    mosaic(cr, x, y, SIDE, 2, 1);
    cairo_move_to(cr, right, bottom - CORNER);
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, right - CORNER, bottom);
    cairo_close_path(cr);
    setColour(cr, TABLE);
    cairo_fill(cr);
    const auto turned = [=](cairo_t* c) {
        cairo_move_to(c, right, bottom - CORNER);
        cairo_line_to(c, right - CORNER, bottom - CORNER);
        cairo_line_to(c, right - CORNER, bottom);
        cairo_close_path(c);
    };
    softShadow(cr, turned, 2, 0.4, -1, -1);
    turned(cr);
    setColour(cr, CREAM);
    cairo_fill(cr);
}

Raster logo(double scale, const Fonts& fonts) {
    cairo_t* cr = newCanvas(400, 240, scale);
    logoSquare(cr, 40, 50);
    setColour(cr, CREAM);
    fonts.centred(cr, "pelk", 282, 118, 64, true);
    return takeRaster(cr);
}

// The desktop's icon of the game: the logo's square alone, 256 pixels across, its shadow inside.
void writeIcon(const std::string& path) {
    cairo_t* cr = newCanvas(160, 160, 1.6);
    logoSquare(cr, 10, 8);
    writePng(cairo_get_target(cr), path);
    cairo_destroy(cr);
}

// 256 across: the mid layout's scale makes it 324 at 640 x 960, which its place 0.2 of the height down leaves
// 30 under the top edge and 14 above the i button; at 320 it crossed both.
Raster titleSquare(double scale) {
    cairo_t* cr = newCanvas(256, 256, scale);
    mosaic(cr, 0, 0, 256, 4, 2);
    return takeRaster(cr);
}

// The loading circle is drawn twice, a fixed copy and a growing copy over it, so it is translucent: where
// the two overlap the disc shows stronger, and the growth can be seen. It is 112 across so that the word
// lies inside it with 10 to spare on either side.
Raster loadingCircle(double scale) {
    cairo_t* cr = newCanvas(120, 120, scale);
    cairo_push_group(cr);
    paperFill(cr, [](cairo_t* c) { cairo_arc(c, 60, 60, 56, 0, 2 * PI); }, CREAM, 0.05, 0.12);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.42);
    return takeRaster(cr);
}

// Cream letters with a dark edge, readable over the table and over the circle alike.
Raster loadingText(double scale, const Fonts& fonts) {
    cairo_t* cr = newCanvas(160, 40, scale);
    for (int ring = 0; ring < 12; ++ring) {
        const double angle = ring * 2 * PI / 12;
        setColour(cr, TABLE, 0.35);
        fonts.centred(cr, "Loading", 80 + 1.6 * std::cos(angle), 21 + 1.6 * std::sin(angle), 21);
    }
    setColour(cr, CREAM);
    fonts.centred(cr, "Loading", 80, 20, 21);
    return takeRaster(cr);
}

// The smallest box holding every pixel that is not clear.
void inkBox(const Raster& raster, int& left, int& top, int& right, int& bottom) {
    left = raster.width();
    top = raster.height();
    right = 0;
    bottom = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.at(x, y).a > 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
}

void writePreload(const std::string& folder, double scale, const std::string& stem, const Fonts& fonts) {
    AtlasBuilder atlas(2048, 2);
    // The logo is stored trimmed with its frame, so its placement keeps the untrimmed box.
    const Raster full = logo(scale, fonts);
    int left, top, right, bottom;
    inkBox(full, left, top, right, bottom);
    Raster trimmed(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            trimmed.at(x - left, y - top) = full.at(x, y);
        }
    }
    atlas.add("Default_logo_Both", trimmed, false, -left, -top, full.width(), full.height());
    atlas.add("titleSquare", titleSquare(scale), true);
    atlas.add("loadingCircle", loadingCircle(scale));
    atlas.add("loadingText", loadingText(scale, fonts));
    atlas.write(folder, stem + ".png", stem + ".xml");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_startup <assets folder>\n");
        return 2;
    }
    try {
        const std::string root = argv[1];
        const std::string folder = root + "/embedded";
        std::filesystem::create_directories(folder);
        const Fonts fonts(root + "/fonts");
        for (const auto& [scale, name] : {std::pair{1.0, "Background"}, std::pair{2.0, "BackgroundHD"}}) {
            cairo_surface_t* surface = background(scale);
            writePng(surface, folder + "/" + name + ".png");
            cairo_surface_destroy(surface);
        }
        writePreload(folder, 1, "preload", fonts);
        writePreload(folder, 2, "preloadHD", fonts);
        std::filesystem::create_directories(root + "/icons");
        writeIcon(root + "/icons/pelk.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
