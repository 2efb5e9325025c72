#pragma once

#include "game/data/PuzzleData.h"

namespace pelk {

// How the shared render canvas (Root::renderCanvas) is divided: the grid's region at the top, one tile of
// TILE_SIDE pixels per cell, and the palette strip in the rows below it. The canvas is square and at least as
// wide as the grid's region.
class CanvasRegions {
public:
    CanvasRegions() = delete;

    static constexpr double TILE_SIDE = 64;
    static constexpr double GRID_WIDTH = PuzzleData::GRID_WIDTH * TILE_SIDE;
    static constexpr double GRID_HEIGHT = PuzzleData::GRID_HEIGHT * TILE_SIDE;
    static constexpr double PALETTE_TOP = GRID_HEIGHT;
    static constexpr double MIN_SIDE = GRID_WIDTH;
};

}  // namespace pelk
