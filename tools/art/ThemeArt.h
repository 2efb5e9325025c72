#pragma once
// The pictures of a theme atlas: one colour's still square of paper and the frames of that square folding
// over from the cell below. Stateless; the theme generator owns the pictures it asks for.

#include "Raster.h"
#include "ThemePalette.h"

namespace pelk::art {

// Cell side and fold-frame side at full size, in pixels; half-size atlases scale both by HALF_SCALE.
inline constexpr int CELL = 64;
inline constexpr int FOLD_FRAME = 150;
inline constexpr double HALF_SCALE = 0.48;
// Side of the still square at full size: the palette shows it unsmoothed at up to 284 pixels.
inline constexpr int SQUARE = 288;
inline constexpr int FOLD_FRAMES = 20;

Raster paperSquare(int side, std::uint32_t colour, Print print, unsigned seed);

// Frame `index` of `count` of a fold travelling up, drawn with the square's own paper; `scale` 1 gives
// FOLD_FRAME pixels. The last frame lies flat on the cell and matches the still square.
Raster foldFrame(const Raster& square, double scale, int index, int count);

}  // namespace pelk::art
