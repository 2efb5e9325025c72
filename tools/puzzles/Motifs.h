#pragma once

#include <vector>

#include "DesignRandom.h"

namespace pelk::tools {

// The grid designs the puzzle set is built from: each draws a 16 x 10 grid of colour indices 1..colours from a few
// shapes (stripes, diagonals, rings, loops, ribbons, spirals, blocks, mirrored motifs) and a random source that
// varies their sizes and colour orders. Stateless.
class Motifs {
public:
    static constexpr int W = 16;
    static constexpr int H = 10;
    using Grid = std::vector<int>;

    static Grid twoSides(int left, int right);
    static Grid box(DesignRandom& random, int colours);
    static Grid stripes(DesignRandom& random, int colours, bool vertical);
    static Grid diagonals(DesignRandom& random, int colours);
    static Grid rings(DesignRandom& random, int colours);
    static Grid diamonds(DesignRandom& random, int colours);
    static Grid circles(DesignRandom& random, int colours);
    static Grid ribbons(DesignRandom& random, int colours);
    static Grid spiral(DesignRandom& random, int colours);
    static Grid loops(DesignRandom& random, int colours);
    static Grid blocks(DesignRandom& random, int colours);
    static Grid mirrored(DesignRandom& random, int colours);
    static Grid chevrons(DesignRandom& random, int colours);
    // Straight stripes one cell wide in a repeating order: the longest chains of regions the grid holds.
    static Grid threads(DesignRandom& random, int colours, bool vertical);
    // Two designs side by side, split at a column, or one set into the other as a panel.
    static Grid combined(DesignRandom& random, const Grid& a, const Grid& b);

    // A colour order of the given length in which neighbours differ, using every colour when it is long enough.
    static std::vector<int> colourOrder(DesignRandom& random, int colours, int length);
    static int highestColour(const Grid& grid);
};

}  // namespace pelk::tools
