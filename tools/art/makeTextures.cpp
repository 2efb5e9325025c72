// Writes every interface texture at 1x and 2x as loose PNGs: make_textures <assets folder>.

#include "Drawing.h"
#include "Names.h"
#include "Noise.h"
#include "PngWriter.h"
#include "Raster.h"
#include "ThemePalette.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace pelk::art;

// Draws the interface pictures as vector art and saves them as PNG files in one folder per pixel
// density. The work has two stages: inventory() builds a list of records, each pairing a name and
// a 1x size with a painting closure, and main() then runs each closure on a new canvas at scale 1
// and again at scale 2. Painters therefore work in 1x coordinates, and those that shade pixel by
// pixel go through perPixel(), which converts device pixels back to those units. The usual order
// inside a painter is shadow, paper shape, then ink, since later drawing covers earlier. Closures
// run after inventory() has returned, so what they capture by reference, such as the fonts, must
// outlive the list.
constexpr double PI = 3.14159265358979323846;
// Colours are packed as 0xRRGGBB, as the shifts in stageIcon() show: here red is 0xD9, green 0xA4
// and blue 0x41.
constexpr std::uint32_t GOLD = 0xD9A441;
constexpr std::uint32_t SILVER = 0xAEB6BF;
constexpr std::uint32_t BUTTON = 0xF1E7D6;
constexpr std::uint32_t DARK_PAPER = 0x3A3A4E;

// Draws in 1x units; `scale` is the pixel density, for the rare picture that works per pixel.
using Painter = std::function<void(cairo_t*, double scale)>;

// The name becomes the file name without its extension, so two entries sharing a name would write
// to the same path and the later one would replace the earlier. The width and height are in 1x
// units; a 60 x 60 entry is also drawn at scale 2 on a canvas of the same nominal size.
struct Texture {
    std::string name;
    int w;
    int h;
    Painter paint;
};

// Linear search by atlas name. The result refers to the table's own entry, not to a copy, which is
// why inventory() can let closures hold it by reference after its loop has ended.
const ThemePalette& palette(std::string_view atlas) {
    for (const ThemePalette& theme : THEME_PALETTES) {
        if (theme.atlas == atlas) {
            return theme;
        }
    }
    // A wrong name stops the run instead of falling back to some theme. The stage themes are
    // looked up while the list is being built, so a misspelt one there ends the program before a
    // texture is written.
    throw std::runtime_error("no theme " + std::string(atlas));
}

// Per-pixel work on a canvas: `shade(x, y, pixel)` in 1x units over the whole surface.
void perPixel(cairo_t* cr, double scale, const std::function<void(double, double, Rgba&)>& shade) {
    // The surface still belongs to the context, so it is not destroyed here.
    cairo_surface_t* surface = cairo_get_target(cr);
    Raster raster = Raster::fromSurface(surface);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            // The half moves the sample to the pixel's centre, and the division brings it to 1x
            // units: the first pixel is at 0.5 at scale 1 and at 0.25 at scale 2. Both densities
            // thus sample the same pattern, the larger one more finely.
            shade((x + 0.5) / scale, (y + 0.5) / scale, raster.at(x, y));
        }
    }
    cairo_surface_t* result = raster.toSurface();
    cairo_save(cr);
    // The shaded image is already in device pixels. Under the canvas's own scale it would be
    // enlarged a second time at 2x.
    cairo_identity_matrix(cr);
    // SOURCE replaces the old pixels, alpha included. The default operator would blend the new
    // picture over the old one wherever the shader left a pixel translucent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, result, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Cairo holds its own reference to a source surface, so this gives up just the one that
    // toSurface() handed over.
    cairo_surface_destroy(result);
}

// A round paper button: `state` 0 up, 1 down (pressed, darker, no lift), 2 over (lighter).
void roundButton(cairo_t* cr, double w, double h, int state, std::uint32_t colour,
                 const std::function<void(cairo_t*, double, double, double)>& glyph, std::uint32_t ink = INK) {
    const double cx = w / 2;
    const double cy = h / 2 - 1;
    // The margin leaves room for the shadow: a 60 x 60 button gets radius 26 around (30, 29), so
    // the disc spans 3 to 55 vertically and 5 units stay free below it.
    const double radius = std::min(w, h) / 2 - 4;
    const double lift = state == 1 ? 0.5 : 2;
    const auto disc = [&](cairo_t* c) { cairo_arc(c, cx, cy + (state == 1 ? 1 : 0), radius, 0, 2 * PI); };
    softShadow(cr, disc, 2.5, 0.45, 0, lift);
    // A state other than 1 or 2 falls through to the plain colour, so 0 needs no test of its own.
    const std::uint32_t face = state == 1 ? darker(colour, 0.12) : state == 2 ? lighter(colour, 0.35) : colour;
    paperFill(cr, disc, face);
    // The glyph function is given no colour, so the ink has to be set after the face is filled and
    // before the glyph is called.
    setColour(cr, ink, state == 1 ? 0.85 : 1);
    // The glyph moves down by the same one unit as the pressed disc, so the two stay aligned. At
    // radius 26 its size is 29.9.
    glyph(cr, cx, cy + (state == 1 ? 1 : 0), radius * 1.15);
}

// Uses the same state numbers as roundButton(). The glyph is optional: with one, the label moves
// right to make room; without one, it is centred.
void wideButton(cairo_t* cr, const Fonts& fonts, double w, double h, int state, std::uint32_t colour,
                const std::string& text, const std::function<void(cairo_t*, double, double, double)>& glyph) {
    const double down = state == 1 ? 1.5 : 0;
    // On a 240 x 64 button the face runs from y 3 to 58, leaving 6 units below for the shadow.
    // Pressed, it moves down 1.5, and the glyph and text use the same offset.
    const auto shape = [&](cairo_t* c) { roundedRect(c, 4, 3 + down, w - 8, h - 9, 8); };
    softShadow(cr, shape, 2.5, 0.45, 0, state == 1 ? 0.5 : 2.5);
    paperFill(cr, shape, state == 1 ? darker(colour, 0.12) : state == 2 ? lighter(colour, 0.3) : colour);
    setColour(cr, INK);
    double textX = w / 2;
    // Passing nullptr gives an empty std::function, which would throw if called, hence the test.
    if (glyph) {
        glyph(cr, 4 + h * 0.5, h / 2 - 1.5 + down, h * 0.55);
        // For a height of 64 the glyph is centred at x 36 with size 35.2, and the text centre
        // moves 19.2 to the right, from 120 to 139.2 on a 240-wide button.
        textX = w / 2 + h * 0.3;
    }
    fonts.centred(cr, text, textX, h / 2 - 1.5 + down, h * 0.36);
}

// Draws one frame of the press as black with varying alpha. There must be at least two frames,
// because the position in time divides by frames - 1.
void pressShadowFrame(cairo_t* cr, int frame, int frames) {
    // Quick to press in, slow to let go.
    const double t = static_cast<double>(frame) / (frames - 1);
    // Strength starts at 0.55, reaches 1 at t = 0.2 and then falls evenly to 0. With eight frames
    // the peak lies between two of them: frames 0 to 3 get about 0.55, 0.87, 0.89 and 0.71, and
    // the last frame is practically clear.
    const double strength = t < 0.2 ? 0.55 + 2.25 * t : 1 - (t - 0.2) / 0.8;
    // At its deepest the cell darkens by a quarter and its rim by about half: at a tenth, as it was, a press
    // on the dark colours could not be seen at all.
    for (int ring = 0; ring < 10; ++ring) {
        // The outlines are 1.2 apart but 2.4 wide, so neighbours overlap and their alpha adds up
        // to a smooth rim. The alpha of a single outline drops from 0.16 at the edge to 0.016 at
        // the innermost, 10.8 units in, before strength is applied.
        const double inset = ring * 1.2;
        roundedRect(cr, inset, inset, 64 - 2 * inset, 64 - 2 * inset, 3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.16 * strength * (1 - ring / 10.0));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, 0, 64, 64);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.26 * strength);
    cairo_fill(cr);
}

// Draws one frame of the top right corner folding down. As in pressShadowFrame(), fewer than two
// frames would divide by zero.
void paletteFoldFrame(cairo_t* cr, int frame, int frames) {
    const double t = static_cast<double>(frame) / (frames - 1);
    // The cosine eases both ends of the movement. The folded leg c grows from 0 to 44: with ten
    // frames, frame 1 gives about 1.3, frame 5 about 25.8 and frame 9 the full 44.
    const double eased = 0.5 - 0.5 * std::cos(PI * t);
    const double c = 44 * eased;
    // Below half a unit there is no visible fold and the triangles and gradient shrink toward a
    // point, so nothing is drawn. Of the ten frames this applies to frame 0.
    if (c < 0.5) {
        return;
    }
    // The corner that lifted shows the table; the flap lies folded over the slot, back side up.
    cairo_move_to(cr, 64 - c, 0);
    cairo_line_to(cr, 64, 0);
    cairo_line_to(cr, 64, c);
    cairo_close_path(cr);
    setColour(cr, TABLE);
    cairo_fill(cr);
    // The flap is the lifted triangle mirrored across the crease from (64 - c, 0) to (64, c),
    // which takes the corner (64, 0) to (64 - c, c). Changing one triangle means changing the
    // other.
    const auto flap = [&](cairo_t* k) {
        cairo_move_to(k, 64 - c, 0);
        cairo_line_to(k, 64 - c, c);
        cairo_line_to(k, 64, c);
        cairo_close_path(k);
    };
    softShadow(cr, flap, 1.5 + c * 0.08, 0.4, -1, 1.5);
    // The flap is about to be filled from the current path, so whatever path is still there must
    // be dropped first.
    cairo_new_path(cr);
    flap(cr);
    // The gradient runs from the flap's folded tip to the middle of the crease, so the paper is
    // more see-through at the tip (0.72) and denser at the fold (0.9).
    cairo_pattern_t* gradient = cairo_pattern_create_linear(64 - c, c, 64 - c / 2, c / 2);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 0.985, 0.95, 0.72);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 1, 1, 0.9);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    // The crease.
    cairo_move_to(cr, 64 - c, 0);
    cairo_line_to(cr, 64, c);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// Makes one of two shading layers for a strip. The multiply layer starts from white and the screen
// layer from black, because those are the colours that leave the picture beneath unchanged in each
// blend. The slot number, 1 to 5 here, varies the shading a little from strip to strip.
void stripShading(cairo_t* cr, double w, double h, bool multiply, int slot) {
    if (multiply) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // The slot to the left lies over this one and shades its left edge; the foot falls into shadow.
        cairo_pattern_t* side = cairo_pattern_create_linear(0, 0, 18, 0);
        // Cairo extends a linear gradient's end colours past its ends, so beyond 18 units the zero
        // alpha carries on and the rest of the strip keeps its white.
        cairo_pattern_add_color_stop_rgba(side, 0, 0.2, 0.15, 0.1, 0.35);
        cairo_pattern_add_color_stop_rgba(side, 1, 0.2, 0.15, 0.1, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, side);
        cairo_fill(cr);
        cairo_pattern_destroy(side);
        // The shadow starts 55% of the way down, about y 156 of 284, and its strength at the foot
        // grows from 0.24 for slot 1 to 0.32 for slot 5.
        cairo_pattern_t* foot = cairo_pattern_create_linear(0, h * 0.55, 0, h);
        cairo_pattern_add_color_stop_rgba(foot, 0, 0.2, 0.15, 0.1, 0);
        cairo_pattern_add_color_stop_rgba(foot, 1, 0.2, 0.15, 0.1, 0.22 + 0.02 * slot);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, foot);
        cairo_fill(cr);
        cairo_pattern_destroy(foot);
    } else {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        // The highlight moves right with the slot: on a strip 212 wide, from about x 81 for slot 1
        // to about x 148 for slot 5.
        const double spotX = w * (0.3 + 0.08 * slot);
        cairo_pattern_t* light = cairo_pattern_create_radial(spotX, h * 0.12, 0, spotX, h * 0.12, h * 0.7);
        cairo_pattern_add_color_stop_rgb(light, 0, 0.16, 0.15, 0.13);
        cairo_pattern_add_color_stop_rgb(light, 1, 0, 0, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, light);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
        // A brighter line three units high along the top edge. It is opaque, so it must come after
        // the light or it would be painted over.
        cairo_rectangle(cr, 0, 0, w, 3);
        cairo_set_source_rgb(cr, 0.18, 0.17, 0.16);
        cairo_fill(cr);
    }
}

// The back of the grid's paper, folded at the fold-down: cream with grain, shaded toward `towardX/Y`.
void paperBack(cairo_t* cr, double scale, double w, double h, double towardX, double towardY, unsigned seed) {
    // The paper colour has to be laid down first, because the shading below multiplies the pixels
    // it finds.
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, CREAM);
    cairo_fill(cr);
    perPixel(cr, scale, [&](double x, double y, Rgba& p) {
        const double u = x / w;
        const double v = y / h;
        // Dividing by the size of the direction keeps the strength alike for straight and diagonal
        // shading, and the tiny addend avoids 0 / 0 for a zero direction. Toward (1, 1) the light
        // falls from 1 to 0.88 at the far corner; toward (-1, 1) it runs from 1.06 at the top
        // right to 0.94 at the bottom left, before grain.
        double light = 1 - 0.12 * (u * towardX + v * towardY) / (std::abs(towardX) + std::abs(towardY) + 1e-9);
        light += 0.02 * fractalNoise(x / 40, y / 40, seed, 3);
        p.r *= static_cast<float>(light);
        p.g *= static_cast<float>(light);
        // Blue is kept one percent lower than red and green, which warms the paper slightly.
        p.b *= static_cast<float>(light * 0.99);
    });
}

void roundSticker(cairo_t* cr, std::uint32_t colour, const std::function<void(cairo_t*, double, double, double)>& icon) {
    // Radius 116 on a 250-unit canvas leaves 9 units around the disc for its shadow.
    const auto disc = [](cairo_t* c) { cairo_arc(c, 125, 125, 116, 0, 2 * PI); };
    softShadow(cr, disc, 4, 0.4, 0, 3);
    paperFill(cr, disc, colour, 0.15, 0.18);
    cairo_arc(cr, 125, 125, 109, 0, 2 * PI);
    setColour(cr, lighter(colour, 0.45), 0.7);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The move count is written in the upper right (a 120 x 200 box at x 124, y -15), so the icon sits
    // lower left, clear of it.
    setColour(cr, lighter(colour, 0.85));
    icon(cr, 80, 148, 86);
}

void diamond(cairo_t* cr, std::uint32_t colour, const std::function<void(cairo_t*, double, double, double)>& icon) {
    const auto shape = [](cairo_t* c) {
        cairo_move_to(c, 35, 3);
        cairo_line_to(c, 67, 35);
        cairo_line_to(c, 35, 67);
        cairo_line_to(c, 3, 35);
        cairo_close_path(c);
    };
    softShadow(cr, shape, 2, 0.45, 0, 1.5);
    paperFill(cr, shape, colour, 0.2, 0.15);
    // The icon is a darker shade of the diamond's own colour, whereas roundSticker() uses a
    // lighter one.
    setColour(cr, darker(colour, 0.55));
    icon(cr, 35, 35, 30);
}

// Draws four squares in the first few base colours of a theme. The colour count must be at least
// 1, since it is used as a divisor, and no larger than the number of base colours.
void stageIcon(cairo_t* cr, const ThemePalette& theme, int colours, bool grey) {
    const auto base = [](cairo_t* c) { roundedRect(c, 4, 4, 36, 36, 4); };
    softShadow(cr, base, 2, 0.4, 0, 1.5);
    for (int i = 0; i < 4; ++i) {
        const double x = 6 + (i % 2) * 16;
        const double y = 6 + (i / 2) * 16;
        // Colours repeat when there are fewer than four: with three, the squares take entries 0,
        // 1, 2 and 0.
        std::uint32_t colour = theme.base[static_cast<std::size_t>(i % colours)];
        if (grey) {
            const double l = 0.3 * ((colour >> 16) & 0xFF) + 0.59 * ((colour >> 8) & 0xFF) + 0.11 * (colour & 0xFF);
            // The weighted brightness is squeezed into a narrow band, black becoming 70 and white
            // 159, so the much paler lock drawn on top stands out whatever the theme.
            const auto g = static_cast<std::uint32_t>(70 + l * 0.35);
            colour = (g << 16) | (g << 8) | g;
        }
        paperFill(cr, [&](cairo_t* c) { cairo_rectangle(c, x, y, 16, 16); }, colour, 0.1, 0.1);
    }
    if (grey) {
        setColour(cr, 0xE8E2D8, 0.95);
        glyphLock(cr, 22, 22, 20);
    }
}

std::vector<Texture> inventory(const Fonts& fonts) {
    std::vector<Texture> t;
    // Each painter is stored here and not run. Loop variables must therefore be captured by value,
    // or the painter would read them after they are gone.
    const auto add = [&](std::string name, int w, int h, Painter paint) { t.push_back({std::move(name), w, h, std::move(paint)}); };

    add("overlayScreen", 1024, 640, [](cairo_t* cr, double scale) {
        // The shader below assigns whole pixels, alpha included, so the colour painted here does
        // not reach the finished picture.
        cairo_paint(cr);
        perPixel(cr, scale, [](double x, double y, Rgba& p) {
            // Light from the top left, a little sheen on each sheet's lit edges, and fibres.
            const double cx = std::fmod(x, 64.0);
            const double cy = std::fmod(y, 64.0);
            // The base glow is 0.05 at the top left and falls to 0 at the bottom right. The sheen
            // then adds up to 0.035 along the left and top edges of each 64-unit cell, fading by a
            // factor of e every 2.5 units.
            double v = 0.05 * (1 - (x / 1024 * 0.6 + y / 640 * 0.4));
            v += 0.035 * std::exp(-std::min(cx, cy) / 2.5);
            v += 0.018 * std::max(0.0, fractalNoise(x / 22, y / 22, 11, 3));
            const auto f = static_cast<float>(std::max(0.0, v));
            // The values stay close to black because this is a layer for screen blending, where
            // black changes nothing.
            p = {f, f, f * 0.97f, 1};
        });
    });
    add("overlayMultiply", 1024, 640, [](cairo_t* cr, double scale) {
        cairo_paint(cr);
        perPixel(cr, scale, [](double x, double y, Rgba& p) {
            const double cx = std::fmod(x, 64.0);
            const double cy = std::fmod(y, 64.0);
            const double u = x / 1024 - 0.5;
            const double v = y / 640 - 0.5;
            // The corners are darkened most: there u and v are both 0.5 in size, so the factor is
            // about 0.92, against 1 in the middle.
            double m = 1 - 0.16 * (u * u + v * v);
            // The dark seams follow the right and bottom edges of the cells, opposite the lit left
            // and top edges in overlayScreen. The two layers share the 64-unit cell, so it must be
            // changed in both.
            m -= 0.05 * std::exp(-std::min(64 - cx, 64 - cy) / 2.0);
            m -= 0.02 * std::max(0.0, fractalNoise(x / 18 + 3, y / 18, 23, 3));
            const auto f = static_cast<float>(m);
            p = {f, f * 0.99f, f * 0.975f, 1};
        });
    });
    // The same constant sets how many frames are listed and the length passed to the painter, so
    // the animation ends exactly on its last picture.
    constexpr int PRESS_FRAMES = 8;
    for (int i = 0; i < PRESS_FRAMES; ++i) {
        add(numbered("press_shadow_", i), 64, 64, [i](cairo_t* cr, double) { pressShadowFrame(cr, i, PRESS_FRAMES); });
    }
    constexpr int CORNER_FRAMES = 10;
    for (int i = 0; i < CORNER_FRAMES; ++i) {
        add(numbered("palette_fold_", i), 64, 64, [i](cairo_t* cr, double) { paletteFoldFrame(cr, i, CORNER_FRAMES); });
    }
    for (int slot = 1; slot <= 5; ++slot) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%02d", slot);
        add(std::string("palleteStripMultiply") + suffix, 212, 284,
            [slot](cairo_t* cr, double) { stripShading(cr, 212, 284, true, slot); });
        add(std::string("palleteStripScreen") + suffix, 212, 284,
            [slot](cairo_t* cr, double) { stripShading(cr, 212, 284, false, slot); });
    }

    struct Icon {
        std::string stem;
        std::function<void(cairo_t*, double, double, double)> glyph;
    };
    const Icon icons[] = {{"home", glyphHouse}, {"restart", glyphRestart}, {"hint", glyphBulb}};
    for (const Icon& icon : icons) {
        // The position in this list is the state number given to roundButton(), so the order
        // matters.
        const char* states[] = {"Up", "Down", "Over"};
        for (int state = 0; state < 3; ++state) {
            // The hint button has no Over picture, so the three icons give eight textures, not
            // nine.
            if (icon.stem == "hint" && state == 2) {
                continue;
            }
            // The icon is captured by copy because the array is local to this function and is gone
            // when the painter runs.
            add("gameUI_" + icon.stem + states[state], 60, 60,
                [icon, state](cairo_t* cr, double) { roundButton(cr, 60, 60, state, BUTTON, icon.glyph); });
        }
    }
    add("gameUI_hintUp_iPad", 80, 80, [](cairo_t* cr, double) { roundButton(cr, 80, 80, 0, BUTTON, glyphBulb); });
    add("gameUI_hintDown_iPad", 80, 80, [](cairo_t* cr, double) { roundButton(cr, 80, 80, 1, BUTTON, glyphBulb); });
    // At the bar's 1.4 x 1.2 this spans 645 from the left edge, under the home button and on past the right
    // edge of a 640-wide screen; the band runs off both sides so no end of it shows.
    add("gameUI_background_iPhone4", 384, 64, [](cairo_t* cr, double) {
        // The band reaches past the top and both sides of the canvas, which hides its rounded
        // corners there. Its lower edge is at y 58, leaving 6 units for the shadow.
        const auto band = [](cairo_t* c) { roundedRect(c, -8, -8, 400, 66, 6); };
        softShadow(cr, band, 3, 0.5, 0, 2);
        paperFill(cr, band, DARK_PAPER, 0.08, 0.2);
    });

    // Target images: a medal holding the target number beside (or above) a dark tab holding the count.
    const auto target = [](cairo_t* cr, std::uint32_t medal, double mx, double my, double r, double tx, double ty,
                           double tw, double th) {
        const auto tab = [&](cairo_t* c) { roundedRect(c, tx, ty, tw, th, 8); };
        softShadow(cr, tab, 2.5, 0.45, 0, 2);
        paperFill(cr, tab, DARK_PAPER, 0.1, 0.15);
        // The medal is drawn after the tab so that it covers the tab's near edge. In the 116 x 94
        // layout the medal ends at x 61 and the tab starts at x 44, an overlap of 17; moving
        // either one changes it.
        const auto disc = [&](cairo_t* c) { cairo_arc(c, mx, my, r, 0, 2 * PI); };
        softShadow(cr, disc, 2.5, 0.5, 0, 2);
        paperFill(cr, disc, medal, 0.3, 0.15);
        cairo_arc(cr, mx, my, r - 4, 0, 2 * PI);
        setColour(cr, lighter(medal, 0.5), 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    for (const auto& [name, medal] : {std::pair{"Gold", GOLD}, std::pair{"Silver", SILVER}}) {
        add(std::string("gameUI_top") + name + "_trans", 116, 94, [medal, target](cairo_t* cr, double) {
            target(cr, medal, 32, 47, 29, 44, 22, 66, 50);
        });
        add(std::string("gameUI_top_iPhone5") + name, 64, 110, [medal, target](cairo_t* cr, double) {
            target(cr, medal, 32, 28, 26, 7, 46, 50, 58);
        });
        add(std::string("gameUI_top") + name + "_iPad", 150, 120, [medal, target](cairo_t* cr, double) {
            target(cr, medal, 42, 60, 38, 58, 30, 86, 62);
        });
    }
    const char* stages[] = {"A", "B", "C", "D", "E", "5C1", "Pat1", "Conv"};
    for (const char* stage : stages) {
        // The stage name is captured as a bare pointer, which stays valid because it points to a
        // string literal and not into the local array.
        add(std::string("stageLetterCircle") + stage, 56, 56, [&fonts, stage](cairo_t* cr, double) {
            const auto disc = [](cairo_t* c) { cairo_arc(c, 28, 27, 24, 0, 2 * PI); };
            softShadow(cr, disc, 2, 0.45, 0, 1.5);
            paperFill(cr, disc, BUTTON);
            setColour(cr, INK);
            // Names longer than one character get the smaller size, since the disc is just 48
            // across.
            fonts.centred(cr, stage, 28, 27, std::string(stage).size() > 1 ? 15 : 26);
        });
    }

    add("tutorialStickerBox", 338, 150, [](cairo_t* cr, double) {
        const auto box = [](cairo_t* c) {
            cairo_move_to(c, 8, 6);
            cairo_line_to(c, 330, 6);
            // The sheet's corner is cut from (330, 118) to (302, 142). The turned-up flap drawn
            // below uses the same two points, so the two must move together.
            cairo_line_to(c, 330, 118);
            cairo_line_to(c, 302, 142);
            cairo_line_to(c, 8, 142);
            cairo_close_path(c);
        };
        softShadow(cr, box, 4, 0.5, 1, 3);
        paperFill(cr, box, DARK_PAPER, 0.12, 0.12);
        // The corner turned up, back side showing.
        cairo_move_to(cr, 330, 118);
        cairo_line_to(cr, 304, 120);
        cairo_line_to(cr, 302, 142);
        cairo_close_path(cr);
        setColour(cr, lighter(DARK_PAPER, 0.35));
        cairo_fill(cr);
    });
    add("tutorialStickerArrow", 110, 60, [](cairo_t* cr, double) {
        const auto arrow = [](cairo_t* c) {
            cairo_move_to(c, 6, 22);
            cairo_line_to(c, 62, 22);
            cairo_line_to(c, 62, 6);
            cairo_line_to(c, 104, 30);
            cairo_line_to(c, 62, 54);
            cairo_line_to(c, 62, 38);
            cairo_line_to(c, 6, 38);
            cairo_close_path(c);
        };
        softShadow(cr, arrow, 3, 0.5, 1, 2);
        paperFill(cr, arrow, CREAM, 0.05, 0.1);
    });
    // Draws a white ring over a wider dark one, so that it shows on light and dark backgrounds.
    // For size 110 and width 6 the radius is 45: white covers 42 to 48 and the dark ring 40 to 50,
    // an outline of 2 on either side.
    const auto hollow = [](cairo_t* cr, double size, double width) {
        const double c = size / 2;
        const auto ring = [&](cairo_t* k) { cairo_arc(k, c, c, c - width - 4, 0, 2 * PI); };
        cairo_save(cr);
        cairo_set_line_width(cr, width + 4);
        ring(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
        cairo_set_line_width(cr, width);
        ring(cr);
        setColour(cr, 0xFFFFFF);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    add("hintIconHollow1", 110, 110, [hollow](cairo_t* cr, double) { hollow(cr, 110, 6); });
    add("hintIconHollow2", 90, 90, [hollow](cairo_t* cr, double) { hollow(cr, 90, 6); });
    add("hintArrow", 44, 56, [](cairo_t* cr, double) {
        const auto head = [](cairo_t* c) {
            cairo_move_to(c, 22, 4);
            cairo_line_to(c, 40, 30);
            cairo_line_to(c, 29, 30);
            cairo_line_to(c, 29, 52);
            cairo_line_to(c, 15, 52);
            cairo_line_to(c, 15, 30);
            cairo_line_to(c, 4, 30);
            cairo_close_path(c);
        };
        softShadow(cr, head, 2, 0.5, 0, 1.5);
        paperFill(cr, head, 0xFFFFFF, 0, 0.08);
    });
    add("hintPopupBulb", 38, 50, [](cairo_t* cr, double) {
        cairo_arc(cr, 19, 19, 17, 0, 2 * PI);
        setColour(cr, 0xFFE07A, 0.35);
        cairo_fill(cr);
        setColour(cr, 0xF2B632);
        glyphBulb(cr, 19, 25, 44);
    });
    add("hintRate", 220, 48, [](cairo_t* cr, double) {
        for (int i = 0; i < 5; ++i) {
            // A plain circle stands in for the star's outline in the shadow. The centres are 44
            // apart from x 22 to x 198, leaving 22 units at both ends of the 220.
            softShadow(cr, [i](cairo_t* c) { cairo_arc(c, 22 + i * 44, 24, 14, 0, 2 * PI); }, 3, 0.15, 0, 1);
            setColour(cr, 0xF2B632);
            glyphStar(cr, 22 + i * 44, 24, 40);
        }
    });
    const std::uint32_t popupButton = 0x2C2A33;
    add("hintPopupButtonClose", 68, 68, [popupButton](cairo_t* cr, double) {
        roundButton(cr, 68, 68, 0, popupButton, glyphCross, 0xF5F2DE);
    });
    add("hintPopupButtonReset", 68, 68, [popupButton](cairo_t* cr, double) {
        roundButton(cr, 68, 68, 0, popupButton, glyphRestart, 0xF5F2DE);
    });
    add("hintPopupButtonTick", 68, 68, [popupButton](cairo_t* cr, double) {
        roundButton(cr, 68, 68, 0, popupButton, glyphTick, 0xF5F2DE);
    });
    add("buttonBlack", 128, 128, [](cairo_t* cr, double) {
        const auto square = [](cairo_t* c) { roundedRect(c, 6, 5, 116, 116, 12); };
        softShadow(cr, square, 3, 0.5, 0, 2);
        paperFill(cr, square, 0x19181C, 0.12, 0.1);
    });

    // The three sheets differ in the direction they darken (right, bottom right, bottom left) and
    // in their noise seed, so their grain is not the same.
    add("paperDiamondSide", 192, 640, [](cairo_t* cr, double scale) { paperBack(cr, scale, 192, 640, 1, 0, 41); });
    add("paperDiamondBRTL", 320, 320, [](cairo_t* cr, double scale) { paperBack(cr, scale, 320, 320, 1, 1, 42); });
    add("paperDiamondBLTR", 320, 320, [](cairo_t* cr, double scale) { paperBack(cr, scale, 320, 320, -1, 1, 43); });

    add("roundStickers_perfectGold", 250, 250, [](cairo_t* cr, double) { roundSticker(cr, 0xB9861F, glyphStar); });
    add("roundStickers_ok", 250, 250, [](cairo_t* cr, double) { roundSticker(cr, 0x5E7280, glyphTick); });
    add("roundStickers_fail", 250, 250, [](cairo_t* cr, double) { roundSticker(cr, 0x8A3C3A, glyphRestart); });

    add("levelSelectEmpty", 168, 108, [](cairo_t* cr, double) {
        roundedRect(cr, 3, 3, 162, 102, 5);
        setColour(cr, 0x000000, 0.28);
        // The path is kept after the fill because the dashed outline below strokes the same shape.
        cairo_fill_preserve(cr);
        const double dashes[] = {6, 4};
        // Six units drawn and four left open. The dash setting need not be reset, since the canvas
        // is used for this one texture.
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 2);
        setColour(cr, CREAM, 0.45);
        cairo_stroke(cr);
    });
    add("iconDiaOK", 70, 70, [](cairo_t* cr, double) { diamond(cr, SILVER, glyphTick); });
    add("iconDiaPerfect", 70, 70, [](cairo_t* cr, double) { diamond(cr, GOLD, glyphStar); });

    add("menu_square", 44, 44, [](cairo_t* cr, double) {
        const auto sheet = [](cairo_t* c) {
            cairo_move_to(c, 5, 5);
            cairo_line_to(c, 28, 5);
            cairo_line_to(c, 39, 16);
            cairo_line_to(c, 39, 39);
            cairo_line_to(c, 5, 39);
            cairo_close_path(c);
        };
        softShadow(cr, sheet, 2, 0.45, 0, 1.5);
        paperFill(cr, sheet, CREAM);
        // The flap is the cut corner mirrored across the fold from (28, 5) to (39, 16), which puts
        // its tip at (28, 16).
        cairo_move_to(cr, 28, 5);
        cairo_line_to(cr, 28, 16);
        cairo_line_to(cr, 39, 16);
        cairo_close_path(cr);
        setColour(cr, 0xD9CFBE);
        cairo_fill(cr);
    });
    const std::pair<const char*, const char*> stageThemes[] = {
        {"A", "theme1"}, {"B", "theme2"}, {"C", "theme3"}, {"D", "theme4"}, {"E", "theme1"},
        {"5C1", "theme5Col"}, {"Pat1", "themePat2"}, {"Conv", "themeConv"}};
    for (const auto& [stage, atlas] : stageThemes) {
        const ThemePalette& theme = palette(atlas);
        // Stage A's icon uses three colours, so its fourth square repeats the first.
        const int colours = std::string(stage) == "A" ? 3 : 4;
        add(std::string("menu_colour_") + stage, 44, 44,
            [&theme, colours](cairo_t* cr, double) { stageIcon(cr, theme, colours, false); });
        const std::string s = stage;
        // The five single-letter stages also get a grey, locked picture; the other three have just
        // the coloured one.
        if (s == "A" || s == "B" || s == "C" || s == "D" || s == "E") {
            add("menu_grey_" + s, 44, 44, [&theme, colours](cairo_t* cr, double) { stageIcon(cr, theme, colours, true); });
        }
    }
    add("menu_arrow", 32, 22, [](cairo_t* cr, double) {
        const auto tri = [](cairo_t* c) {
            cairo_move_to(c, 16, 3);
            cairo_line_to(c, 29, 18);
            cairo_line_to(c, 3, 18);
            cairo_close_path(c);
        };
        softShadow(cr, tri, 1.5, 0.4, 0, 1);
        paperFill(cr, tri, CREAM);
    });
    add("menu_grey_i", 64, 64, [&fonts](cairo_t* cr, double) {
        // The letter goes through the glyph parameter, so it shares the button's placement and
        // ink. At 64 units the radius is 28 and the glyph size 32.2, which makes the letter about
        // 22.5 high in font size.
        roundButton(cr, 64, 64, 0, 0x8C8A90, [&fonts](cairo_t* c, double cx, double cy, double s) {
            fonts.centred(c, "i", cx, cy, s * 0.7, true);
        }, 0xF5F2DE);
    });
    add("menu_grey_debug", 64, 64, [](cairo_t* cr, double) { roundButton(cr, 64, 64, 0, 0x8C8A90, glyphGear, 0xF5F2DE); });
    // A braced list in a range-for needs elements of one type. The u suffix makes the plain number
    // unsigned like GOLD, so that both tuples match.
    for (const auto& [stem, label, colour] :
         {std::tuple{"classicButton", "Classic", 0xF1E7D6u}, std::tuple{"premiumButton", "Premium", GOLD}}) {
        const std::string text = label;
        const std::uint32_t face = colour;
        add(stem, 260, 84, [&fonts, text, face](cairo_t* cr, double) { wideButton(cr, fonts, 260, 84, 0, face, text, nullptr); });
        // This picture is drawn with state 1, the pressed look.
        add(std::string(stem) + "Over", 260, 84,
            [&fonts, text, face](cairo_t* cr, double) { wideButton(cr, fonts, 260, 84, 1, face, text, nullptr); });
    }
    // 128 across, so that "complete", 113 wide in the icon's 120-unit text box, lies inside the disc with room at
    // its ends; at 112 it ran up to the rim.
    add("completeCircleBG", 140, 140, [](cairo_t* cr, double) {
        const auto disc = [](cairo_t* c) { cairo_arc(c, 70, 70, 64, 0, 2 * PI); };
        softShadow(cr, disc, 3, 0.45, 0, 2);
        paperFill(cr, disc, DARK_PAPER, 0.1, 0.15);
    });
    // A deep gold: the white percentage and label lie over it once it has grown, and over the light gold of the
    // medals (about 2.2 : 1) they could hardly be read; this gives about 4 : 1.
    add("completeCircle", 140, 140, [](cairo_t* cr, double) {
        // Radius 58 lies inside the 64 of completeCircleBG on the same centre and canvas size, so
        // a dark rim 6 wide remains around it.
        paperFill(cr, [](cairo_t* c) { cairo_arc(c, 70, 70, 58, 0, 2 * PI); }, darker(GOLD, 0.3), 0.08, 0.15);
    });
    add("creditsLogo", 256, 128, [&fonts](cairo_t* cr, double) {
        const ThemePalette& theme = palette("theme1");
        for (int i = 0; i < 4; ++i) {
            const double x = 20 + (i % 2) * 40;
            const double y = 24 + (i / 2) * 40;
            // The sheets are 38 wide but 40 apart, which leaves a gap of 2 between them.
            const auto sheet = [x, y](cairo_t* c) { cairo_rectangle(c, x, y, 38, 38); };
            softShadow(cr, sheet, 2, 0.35, 0, 1.5);
            paperFill(cr, sheet, theme.base[static_cast<std::size_t>(i)]);
        }
        setColour(cr, CREAM);
        fonts.centred(cr, "pelk", 172, 62, 46, true);
        setColour(cr, CREAM, 0.7);
        fonts.centred(cr, "paper puzzles", 172, 98, 15);
    });
    // The box and its tick both move down one unit when pressed. The selected and pressed flags
    // are independent, giving the four pictures below.
    const auto check = [](cairo_t* cr, bool selected, bool down) {
        const auto box = [down](cairo_t* c) { roundedRect(c, 5, 5 + (down ? 1 : 0), 38, 38, 6); };
        softShadow(cr, box, 2, 0.45, 0, down ? 0.5 : 1.5);
        paperFill(cr, box, down ? darker(BUTTON, 0.12) : BUTTON);
        if (selected) {
            setColour(cr, 0x2F7D4F);
            glyphTick(cr, 24, 24 + (down ? 1 : 0), 34);
        }
    };
    add("check-up-icon", 48, 48, [check](cairo_t* cr, double) { check(cr, false, false); });
    add("check-down-icon", 48, 48, [check](cairo_t* cr, double) { check(cr, false, true); });
    add("check-selected-up-icon", 48, 48, [check](cairo_t* cr, double) { check(cr, true, false); });
    add("check-selected-down-icon", 48, 48, [check](cairo_t* cr, double) { check(cr, true, true); });
    add("googlelogin", 240, 64, [&fonts](cairo_t* cr, double) { wideButton(cr, fonts, 240, 64, 0, BUTTON, "Sign in", glyphPad); });
    add("googleloginDown", 240, 64, [&fonts](cairo_t* cr, double) { wideButton(cr, fonts, 240, 64, 1, BUTTON, "Sign in", glyphPad); });
    add("showAchievements", 240, 64,
        [&fonts](cairo_t* cr, double) { wideButton(cr, fonts, 240, 64, 0, BUTTON, "Achievements", glyphTrophy); });
    add("showAchievementsDown", 240, 64,
        [&fonts](cairo_t* cr, double) { wideButton(cr, fonts, 240, 64, 1, BUTTON, "Achievements", glyphTrophy); });
    // The order must match roundButton()'s state numbers, because the loop index serves as both
    // name and state.
    const char* arrowStates[] = {"Up", "Down", "Over"};
    for (int state = 0; state < 3; ++state) {
        add(std::string("arrowNextButton") + arrowStates[state], 64, 64,
            [state](cairo_t* cr, double) { roundButton(cr, 64, 64, state, BUTTON, glyphArrowRight); });
    }
    return t;
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when an exception was caught and 0 on success.
// Pictures written before a failure stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures <assets folder>\n");
        return 2;
    }
    try {
        const std::string root = argv[1];
        // The fonts are made before the list and live until the loop is over, because the painters
        // hold a reference to them.
        const Fonts fonts(root + "/fonts");
        for (const Texture& texture : inventory(fonts)) {
            for (int scale = 1; scale <= 2; ++scale) {
                const std::string folder = root + "/textures_png/" + std::to_string(scale) + "x";
                // An existing folder is accepted, so repeating this for each texture and running
                // the tool again do no harm.
                std::filesystem::create_directories(folder);
                // Each picture gets its own context, so line widths, dashes, colours and paths
                // left by one painter cannot affect the next.
                cairo_t* cr = newCanvas(texture.w, texture.h, scale);
                texture.paint(cr, scale);
                // The target surface is borrowed from the context, so it has to be written before
                // the context is destroyed and is not released separately.
                writePng(cairo_get_target(cr), folder + "/" + texture.name + ".png");
                cairo_destroy(cr);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_textures: %s\n", error.what());
        return 1;
    }
    return 0;
}
