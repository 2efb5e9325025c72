/*
 * Draws paper-like shapes, glyphs and text as Cairo paths on a context the caller supplies.
 * softShadow and paperFill take the shape as a callback that adds its path, so one outline can
 * serve for the shadow and then for the sheet above it. The glyphs are laid out as fractions of
 * their size around a centre, with y growing downwards, and paint with whatever source is current,
 * so the colour is set first. Glyphs that stroke leave their line width on the context, and some
 * their cap or join; glyphPad, the two paper functions and Fonts::centred restore what they
 * change. Fonts must outlive the drawing done with it.
 */
#include "Drawing.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelk::art {
namespace {

constexpr double PI = 3.14159265358979323846;

// One byte of 0xRRGGBB as 0..1; shift is 16 for red, 8 for green and 0 for blue.
double channel(std::uint32_t rgb, int shift) {
    return ((rgb >> shift) & 0xFF) / 255.0;
}

// Clamping before rounding keeps an overshooting channel from carrying into the byte beside it.
std::uint32_t pack(double r, double g, double b) {
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

// Moves each channel the given share of its way to white: a byte of 100 with amount 0.2 becomes
// 100 + 155 * 0.2 = 131.
std::uint32_t lighter(std::uint32_t rgb, double amount) {
    return pack(channel(rgb, 16) + (1 - channel(rgb, 16)) * amount, channel(rgb, 8) + (1 - channel(rgb, 8)) * amount,
                channel(rgb, 0) + (1 - channel(rgb, 0)) * amount);
}

// Scales each channel towards black: 0xF3EBDC with amount 0.25 becomes 0xB6B0A5.
std::uint32_t darker(std::uint32_t rgb, double amount) {
    return pack(channel(rgb, 16) * (1 - amount), channel(rgb, 8) * (1 - amount), channel(rgb, 0) * (1 - amount));
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius over half the shorter side would make the corner arcs overlap. A 100 x 20 box asked
    // for 15 gets 10, so its ends become half circles.
    radius = std::min({radius, w / 2, h / 2});
    // Starts apart from any current point, so no stray line leads to the first arc and several
    // rectangles can share one path, as in glyphBulb. cairo_arc itself adds the straight sides
    // between the corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, PI / 2, PI);
    cairo_arc(cr, x + radius, y + radius, radius, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

// Each stroke reaches blur * i / 8 beyond the outline, so all eight overlap at the edge and only
// the widest covers the rim. With alpha 0.4 each adds 0.05: the rim stays at 0.05 while the edge
// builds up to about 0.34. The translation comes before the callback, which therefore draws in its
// usual coordinates.
void softShadow(cairo_t* cr, const PathFn& path, double blur, double alpha, double dx, double dy) {
    constexpr int STEPS = 8;
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = STEPS; i >= 1; --i) {
        // Stroking consumes the path, so every pass has to build it again.
        cairo_new_path(cr);
        path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / STEPS);
        cairo_set_line_width(cr, 2 * blur * i / STEPS);
        cairo_stroke(cr);
    }
    // Fills the inside, which the strokes darken only within blur of the outline.
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha * 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paperFill(cairo_t* cr, const PathFn& path, std::uint32_t colour, double lightTop, double darkBottom) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // The gradient line leans right by 0.3 of the width, so the light seems to fall from the upper
    // left.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x1, y1, x1 + (x2 - x1) * 0.3, y2);
    const std::uint32_t top = lighter(colour, lightTop);
    const std::uint32_t bottom = darker(colour, darkBottom);
    cairo_pattern_add_color_stop_rgb(gradient, 0, channel(top, 16), channel(top, 8), channel(top, 0));
    cairo_pattern_add_color_stop_rgb(gradient, 1, channel(bottom, 16), channel(bottom, 8), channel(bottom, 0));
    cairo_set_source(cr, gradient);
    // Preserved because the edge stroke below needs the same path.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can go now.
    cairo_pattern_destroy(gradient);
    // A hairline of the cut edge, a little darker than the sheet.
    const std::uint32_t edge = darker(colour, 0.25);
    cairo_set_source_rgba(cr, channel(edge, 16), channel(edge, 8), channel(edge, 0), 0.55);
    // The edge is 1.2% of the shape's width but at least 0.6, a floor that applies to shapes
    // narrower than 50 units.
    cairo_set_line_width(cr, std::max(0.6, (x2 - x1) * 0.012));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glyphHouse(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 0.42 * s);
    cairo_line_to(cr, cx + 0.45 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx + 0.31 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx + 0.31 * s, cy + 0.38 * s);
    cairo_line_to(cr, cx + 0.09 * s, cy + 0.38 * s);
    cairo_line_to(cr, cx + 0.09 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx - 0.09 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx - 0.09 * s, cy + 0.38 * s);
    cairo_line_to(cr, cx - 0.31 * s, cy + 0.38 * s);
    cairo_line_to(cr, cx - 0.31 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx - 0.45 * s, cy - 0.02 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void glyphRestart(cairo_t* cr, double cx, double cy, double s) {
    const double radius = 0.3 * s;
    // From -54 to 234 degrees the stroke covers 288 degrees and leaves a 72 degree gap at the top,
    // which the arrow head points into.
    const double start = -PI * 0.3;
    cairo_new_path(cr);
    cairo_set_line_width(cr, 0.13 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, cx, cy, radius, start, PI * 1.3);
    cairo_stroke(cr);
    // The head turns back along the circle from where the stroke begins.
    const double px = cx + radius * std::cos(start);
    const double py = cy + radius * std::sin(start);
    // (dx, dy) is the tangent against the arc's direction and (nx, ny) the outward radius. The
    // head's base is thus 0.32 * s across, wider than the 0.13 * s stroke it sits on.
    const double dx = std::sin(start);
    const double dy = -std::cos(start);
    const double nx = std::cos(start);
    const double ny = std::sin(start);
    cairo_move_to(cr, px + dx * 0.2 * s, py + dy * 0.2 * s);
    cairo_line_to(cr, px + nx * 0.16 * s, py + ny * 0.16 * s);
    cairo_line_to(cr, px - nx * 0.16 * s, py - ny * 0.16 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void glyphBulb(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Runs over the top from 144 to 396 degrees, leaving the bottom open for the neck that the
    // next two lines close.
    cairo_arc(cr, cx, cy - 0.1 * s, 0.27 * s, PI * 0.8, PI * 2.2);
    cairo_line_to(cr, cx + 0.12 * s, cy + 0.24 * s);
    cairo_line_to(cr, cx - 0.12 * s, cy + 0.24 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundedRect(cr, cx - 0.12 * s, cy + 0.28 * s, 0.24 * s, 0.07 * s, 0.03 * s);
    roundedRect(cr, cx - 0.09 * s, cy + 0.38 * s, 0.18 * s, 0.07 * s, 0.03 * s);
    cairo_fill(cr);
}

void glyphStar(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Ten corners 36 degrees apart, alternating outer and inner radius, with the first point
    // straight up.
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0 ? 0.5 : 0.21) * s;
        const double angle = -PI / 2 + i * PI / 5;
        const double x = cx + radius * std::cos(angle);
        // A five-pointed star reaches higher above its centre than below it; moving it down by
        // 0.04 * s nearly evens the two, at about 0.46 and 0.44 of s.
        const double y = cy + 0.04 * s + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void glyphTick(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 0.16 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - 0.32 * s, cy + 0.02 * s);
    cairo_line_to(cr, cx - 0.08 * s, cy + 0.26 * s);
    cairo_line_to(cr, cx + 0.34 * s, cy - 0.24 * s);
    cairo_stroke(cr);
}

void glyphCross(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 0.15 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - 0.26 * s, cy - 0.26 * s);
    cairo_line_to(cr, cx + 0.26 * s, cy + 0.26 * s);
    // Both bars belong to one stroke, so a translucent source does not darken where they cross.
    cairo_move_to(cr, cx + 0.26 * s, cy - 0.26 * s);
    cairo_line_to(cr, cx - 0.26 * s, cy + 0.26 * s);
    cairo_stroke(cr);
}

void glyphGear(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    constexpr int TEETH = 8;
    // Each tooth takes four corners 11.25 degrees apart, two on the outer radius and two on the
    // inner, so eight teeth use 32.
    for (int i = 0; i < TEETH * 4; ++i) {
        const double angle = i * 2 * PI / (TEETH * 4);
        const double radius = (i % 4 < 2 ? 0.42 : 0.31) * s;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the outline, so under the default winding rule the
    // two cancel and the centre stays empty.
    cairo_arc_negative(cr, cx, cy, 0.13 * s, 2 * PI, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void glyphLock(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    roundedRect(cr, cx - 0.3 * s, cy - 0.05 * s, 0.6 * s, 0.45 * s, 0.06 * s);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.1 * s);
    // The shackle bends over the top from left to right. Its legs end at cy, 0.05 * s below the
    // top of the body, so no gap shows between them.
    cairo_arc(cr, cx, cy - 0.1 * s, 0.19 * s, PI, 2 * PI);
    cairo_line_to(cr, cx + 0.19 * s, cy);
    cairo_move_to(cr, cx - 0.19 * s, cy);
    cairo_line_to(cr, cx - 0.19 * s, cy - 0.1 * s);
    cairo_stroke(cr);
}

void glyphTrophy(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.26 * s, cy - 0.38 * s);
    cairo_line_to(cr, cx + 0.26 * s, cy - 0.38 * s);
    cairo_curve_to(cr, cx + 0.26 * s, cy + 0.02 * s, cx + 0.12 * s, cy + 0.1 * s, cx + 0.05 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx + 0.05 * s, cy + 0.26 * s);
    cairo_line_to(cr, cx + 0.2 * s, cy + 0.34 * s);
    cairo_line_to(cr, cx - 0.2 * s, cy + 0.34 * s);
    cairo_line_to(cr, cx - 0.05 * s, cy + 0.26 * s);
    cairo_line_to(cr, cx - 0.05 * s, cy + 0.12 * s);
    cairo_curve_to(cr, cx - 0.12 * s, cy + 0.1 * s, cx - 0.26 * s, cy + 0.02 * s, cx - 0.26 * s, cy - 0.38 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.07 * s);
    cairo_arc(cr, cx - 0.27 * s, cy - 0.2 * s, 0.12 * s, PI * 0.5, PI * 1.5);
    cairo_stroke(cr);
    // The negative direction goes from 90 through 0 to -90 degrees and bulges to the right. Plain
    // cairo_arc would raise the end to 270 and bulge left, into the cup.
    cairo_arc_negative(cr, cx + 0.27 * s, cy - 0.2 * s, 0.12 * s, PI * 0.5, -PI * 0.5);
    cairo_stroke(cr);
}

void glyphPad(cairo_t* cr, double cx, double cy, double s) {
    // Holes are cut with the even-odd rule so the button beneath shows through them.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, cx - 0.45 * s, cy - 0.22 * s, 0.9 * s, 0.44 * s, 0.2 * s);
    cairo_new_sub_path(cr);
    // The directional cross is one bar and two stubs that touch but do not overlap; under the
    // even-odd rule an overlap would be filled in again.
    cairo_rectangle(cr, cx - 0.33 * s, cy - 0.035 * s, 0.2 * s, 0.07 * s);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, cx - 0.265 * s, cy - 0.1 * s, 0.07 * s, 0.065 * s);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, cx - 0.265 * s, cy + 0.035 * s, 0.07 * s, 0.065 * s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 0.2 * s, cy - 0.06 * s, 0.05 * s, 0, 2 * PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 0.3 * s, cy + 0.05 * s, 0.05 * s, 0, 2 * PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void glyphArrowRight(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.3 * s, cy - 0.1 * s);
    cairo_line_to(cr, cx + 0.02 * s, cy - 0.1 * s);
    cairo_line_to(cr, cx + 0.02 * s, cy - 0.3 * s);
    cairo_line_to(cr, cx + 0.36 * s, cy);
    cairo_line_to(cr, cx + 0.02 * s, cy + 0.3 * s);
    cairo_line_to(cr, cx + 0.02 * s, cy + 0.1 * s);
    cairo_line_to(cr, cx - 0.3 * s, cy + 0.1 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Keeps FreeType types out of the header. Index 0 is the interface face and 1 the heavy face, the
// same order as the file list in the constructor.
struct Fonts::Impl {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};
};

Fonts::Fonts(const std::string& folder) : _impl(new Impl) {
    if (FT_Init_FreeType(&_impl->library) != 0) {
        throw std::runtime_error("FreeType did not start");
    }
    const std::string files[2] = {folder + "/Comfortaa-Bold.ttf", folder + "/Lato-Black.ttf"};
    for (int i = 0; i < 2; ++i) {
        if (FT_New_Face(_impl->library, files[i].c_str(), 0, &_impl->faces[i]) != 0) {
            throw std::runtime_error("cannot load font " + files[i]);
        }
        _impl->cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(_impl->faces[i], 0);
    }
}

Fonts::~Fonts() {
    for (int i = 0; i < 2; ++i) {
        // Released in reverse order of creation: the Cairo face refers to the FreeType face, which
        // in turn belongs to the library.
        if (_impl->cairoFaces[i] != nullptr) {
            cairo_font_face_destroy(_impl->cairoFaces[i]);
        }
        if (_impl->faces[i] != nullptr) {
            FT_Done_Face(_impl->faces[i]);
        }
    }
    FT_Done_FreeType(_impl->library);
    delete _impl;
}

void Fonts::centred(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool heavy) const {
    cairo_save(cr);
    cairo_set_font_face(cr, _impl->cairoFaces[heavy ? 1 : 0]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, shapes and extents are not snapped to pixels, so text keeps its proportions
    // at any canvas scale.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_new_path(cr);
    // Bearings lead from the text origin to the ink box. With cx 100, x_bearing 2 and width 40 the
    // origin is 78 and the ink spans 80 to 120. Since the ink is centred and not the baseline,
    // texts with and without descenders get different baselines at the same cy.
    cairo_move_to(cr, cx - extents.x_bearing - extents.width / 2, cy - extents.y_bearing - extents.height / 2);
    cairo_text_path(cr, text.c_str());
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace pelk::art

namespace pelk::art {

// A 100 x 40 canvas at scale 1.5 has 150 x 60 pixels.
cairo_t* newCanvas(int w, int h, double scale) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(w * scale)),
                                                          static_cast<int>(std::lround(h * scale)));
    cairo_t* cr = cairo_create(surface);
    // Drops only the local reference; the context holds another, so the surface lives as long as
    // the context unless someone else references it.
    cairo_surface_destroy(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    return cr;
}

}  // namespace pelk::art
