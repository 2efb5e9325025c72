#pragma once
// Vector drawing shared by the interface generators: paper shapes with soft shadows, glyphs and text in the
// shipped fonts. Each function draws on the caller's Cairo context; Fonts owns the loaded faces.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace pelk::art {

using PathFn = std::function<void(cairo_t*)>;

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// A soft shadow of the path: strokes of growing width and falling strength, offset by (dx, dy).
void softShadow(cairo_t* cr, const PathFn& path, double blur, double alpha, double dx, double dy);

// Fills the path as a sheet of paper: a vertical light gradient over `colour` and a fine edge.
void paperFill(cairo_t* cr, const PathFn& path, std::uint32_t colour, double lightTop = 0.08,
               double darkBottom = 0.10);

std::uint32_t lighter(std::uint32_t rgb, double amount);
std::uint32_t darker(std::uint32_t rgb, double amount);

// Glyphs drawn in a box of side `size` centred on (cx, cy), filled or stroked with the current source.
void glyphHouse(cairo_t* cr, double cx, double cy, double size);
void glyphRestart(cairo_t* cr, double cx, double cy, double size);
void glyphBulb(cairo_t* cr, double cx, double cy, double size);
void glyphStar(cairo_t* cr, double cx, double cy, double size);
void glyphTick(cairo_t* cr, double cx, double cy, double size);
void glyphCross(cairo_t* cr, double cx, double cy, double size);
void glyphGear(cairo_t* cr, double cx, double cy, double size);
void glyphLock(cairo_t* cr, double cx, double cy, double size);
void glyphTrophy(cairo_t* cr, double cx, double cy, double size);
void glyphPad(cairo_t* cr, double cx, double cy, double size);
void glyphArrowRight(cairo_t* cr, double cx, double cy, double size);

class Fonts {
public:
    // Loads the interface face and the heavy face from the fonts folder; throws when one is missing.
    explicit Fonts(const std::string& folder);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Draws `text` centred on (cx, cy) (the middle of its ink) at `size`, with the current source.
    void centred(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool heavy = false) const;

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace pelk::art

namespace pelk::art {

// The dark table the paper lies on, and the cream of the paper's back.
inline constexpr std::uint32_t TABLE = 0x211E22;
inline constexpr std::uint32_t CREAM = 0xF3EBDC;
inline constexpr std::uint32_t INK = 0x37181C;

// A new transparent surface of (w x h) x scale pixels whose context draws in 1x units; the caller destroys both.
cairo_t* newCanvas(int w, int h, double scale);

}  // namespace pelk::art
