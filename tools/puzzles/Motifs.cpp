/*
 * Draws each design as a row-major grid of colour indices: a shape sets the geometry, colourOrder
 * supplies the sequence of colours and set writes the cells. Banded shapes turn a cell into a
 * distance, divide it by a band width and let band look up the colour, while the others paint
 * rectangles or walk the cells in turn. The random source passed in is the one state carried
 * between calls, so the sequence of draws is part of a design: adding, dropping or reordering a
 * draw gives other grids from the same seed.
 */
#include "Motifs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace pelk::tools {

namespace {

using Grid = Motifs::Grid;

Grid filled(int colour) { return Grid(static_cast<std::size_t>(Motifs::W * Motifs::H), colour); }

// Cells outside the grid are dropped silently; at has no such check and needs coordinates in
// range.
void set(Grid& grid, int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= Motifs::W || y >= Motifs::H) return;
    grid[static_cast<std::size_t>(y * Motifs::W + x)] = colour;
}

int at(const Grid& grid, int x, int y) { return grid[static_cast<std::size_t>(y * Motifs::W + x)]; }

// Band k of a design takes colour order[k mod length].
int band(const std::vector<int>& order, int k) {
    // The added n and second modulo keep a negative k in range, since a C++ remainder takes the
    // sign of k: with three colours, k = -1 gives -1, then 2. An empty order would divide by zero.
    const int n = static_cast<int>(order.size());
    return order[static_cast<std::size_t>(((k % n) + n) % n)];
}

}  // namespace

// Deals shuffled decks of 1..colours until the order is long enough, skipping a colour equal to
// the last one placed. Nothing is skipped in the first deck, so a length equal to colours gives a
// permutation, which loops and mirrored rely on to keep order[0] apart from the rest. A length
// above one needs at least two colours, or the loop finds nothing to append and never ends.
std::vector<int> Motifs::colourOrder(DesignRandom& random, int colours, int length) {
    std::vector<int> order;
    std::vector<int> deck(static_cast<std::size_t>(colours));
    std::iota(deck.begin(), deck.end(), 1);
    while (static_cast<int>(order.size()) < length) {
        // Fisher-Yates shuffle: position i swaps with one of 0..i. Later passes shuffle the deck
        // as the previous pass left it.
        for (int i = colours - 1; i > 0; --i) std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(random.below(i + 1))]);
        for (int c : deck) {
            if (static_cast<int>(order.size()) >= length) break;
            if (!order.empty() && order.back() == c) continue;
            order.push_back(c);
        }
    }
    // A repeating order must not meet itself at the seam.
    if (length > 2 && order.front() == order.back()) order.back() = order.front() % colours + 1;
    // The seam change can make the last entry equal the one before it, so it moves on once more.
    // With three colours, 1 2 1 becomes 1 2 2 and then 1 2 3; this needs a third colour to move
    // to.
    if (length > 2 && order.back() == order[order.size() - 2]) order.back() = (order.back() % colours) + 1;
    return order;
}

// Dereferences the maximum directly, so the grid must not be empty.
int Motifs::highestColour(const Grid& grid) { return *std::max_element(grid.begin(), grid.end()); }

Grid Motifs::twoSides(int left, int right) {
    Grid grid = filled(left);
    for (int y = 0; y < H; ++y)
        for (int x = W / 2; x < W; ++x) set(grid, x, y, right);
    return grid;
}

Grid Motifs::box(DesignRandom& random, int colours) {
    const auto order = colourOrder(random, colours, 3);
    Grid grid = filled(order[0]);
    // These ranges leave at least two columns and one row of background on each side of the panel,
    // and the panel itself is at least 4 by 4 cells.
    const int x0 = random.between(2, 6);
    const int y0 = random.between(1, 3);
    const int x1 = random.between(9, 13);
    const int y1 = random.between(6, 8);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(grid, x, y, order[1]);
    if (random.below(2)) {
        // The inner panel sits two cells inside the outer one. At the smallest size, x from 6 to
        // 9, it would run from 8 to 7, so the loop draws nothing.
        for (int y = y0 + 2; y <= y1 - 2; ++y)
            for (int x = x0 + 2; x <= x1 - 2; ++x) set(grid, x, y, order[2]);
    }
    return grid;
}

Grid Motifs::stripes(DesignRandom& random, int colours, bool vertical) {
    const int length = vertical ? W : H;
    std::vector<int> widths;
    for (int used = 0; used < length;) {
        // The last stripe is trimmed to what is left, so the widths add up to exactly length: with
        // 14 of 16 cells used, a draw of 4 becomes 2.
        const int w = std::min(length - used, random.between(1, 4));
        widths.push_back(w);
        used += w;
    }
    const auto order = colourOrder(random, colours, std::max(2, static_cast<int>(widths.size())));
    Grid grid = filled(1);
    int start = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        for (int i = start; i < start + widths[k]; ++i)
            for (int j = 0; j < (vertical ? H : W); ++j) vertical ? set(grid, i, j, order[k]) : set(grid, j, i, order[k]);
        start += widths[k];
    }
    return grid;
}

Grid Motifs::diagonals(DesignRandom& random, int colours) {
    const int width = random.between(2, 4);
    const int slope = random.below(2) ? 1 : -1;
    const int offset = random.below(8);
    const int period = random.between(std::min(colours, 3), colours + 2);
    const auto order = colourOrder(random, colours, period);
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The 20 keeps d positive even at x = 0, y = 9 with a falling slope, where it is 11.
            // Integer division rounds towards zero, so a d that crossed zero would make the band
            // there wider than the others.
            const int d = x + slope * y + offset + 20;
            set(grid, x, y, band(order, d / width));
        }
    return grid;
}

// The larger of the two axis distances is constant along a square, so the bands are square rings
// around (cx, cy). The ring count of the order is drawn before colourOrder shuffles, as arguments
// are evaluated before the call.
Grid Motifs::rings(DesignRandom& random, int colours) {
    const int cx = random.between(4, 11);
    const int cy = random.between(3, 6);
    const int width = random.between(1, 2);
    const auto order = colourOrder(random, colours, random.between(3, colours + 2));
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) set(grid, x, y, band(order, std::max(std::abs(x - cx), std::abs(y - cy)) / width));
    return grid;
}

// Adding the two axis distances instead makes each band a diamond.
Grid Motifs::diamonds(DesignRandom& random, int colours) {
    const int cx = random.between(3, 12);
    const int cy = random.between(2, 7);
    const int width = random.between(2, 3);
    const auto order = colourOrder(random, colours, random.between(3, colours + 2));
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) set(grid, x, y, band(order, (std::abs(x - cx) + std::abs(y - cy)) / width));
    return grid;
}

Grid Motifs::circles(DesignRandom& random, int colours) {
    // Halves let the centre fall on a cell or midway between two; the width runs from 1.5 to 3.0
    // cells, so band edges need not line up with whole cells.
    const double cx = random.between(0, 30) / 2.0;
    const double cy = random.between(0, 18) / 2.0;
    const double width = random.between(15, 30) / 10.0;
    const auto order = colourOrder(random, colours, random.between(3, colours + 2));
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            set(grid, x, y, band(order, static_cast<int>(r / width)));
        }
    return grid;
}

Grid Motifs::ribbons(DesignRandom& random, int colours) {
    const double amplitude = random.between(8, 25) / 10.0;
    const double period = random.between(6, 16);
    // At most 99 / 16, about 6.19, which is just under a full turn of the sine.
    const double phase = random.below(100) / 16.0;
    const int width = random.between(2, 3);
    const auto order = colourOrder(random, colours, random.between(3, colours + 1));
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The 10 outweighs the largest amplitude of 2.5, so wave stays at 7.5 or more and the
            // band index is never negative.
            const double wave = y + amplitude * std::sin(2 * M_PI * x / period + phase) + 10;
            set(grid, x, y, band(order, static_cast<int>(std::floor(wave / width))));
        }
    return grid;
}

// A ribbon wound inwards from the corner, every cell in turn; each stretch of the ribbon takes the next colour.
Grid Motifs::spiral(DesignRandom& random, int colours) {
    const auto order = colourOrder(random, colours, random.between(std::min(colours, 3), colours + 1));
    const int stretch = random.between(6, 16);
    const int armWidth = random.between(1, 2);
    Grid grid = filled(order[0]);
    int left = 0, top = 0, right = W - 1, bottom = H - 1;
    int step = 0;
    // The colour depends on how many cells were painted before, so the walk must visit cells in
    // ribbon order and each just once. The ribbon stays one cell wide; armWidth only lengthens a
    // stretch, for example from 10 cells to 20.
    auto paint = [&](int x, int y) { set(grid, x, y, band(order, step++ / (stretch * armWidth))); };
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x) paint(x, top);
        ++top;
        for (int y = top; y <= bottom; ++y) paint(right, y);
        --right;
        // Each side is shrunk as soon as it is painted, so corners are not painted twice. This
        // check and the next stop a last single row or column from being walked back over, which
        // would repaint it and advance step.
        if (top <= bottom) {
            for (int x = right; x >= left; --x) paint(x, bottom);
            --bottom;
        }
        if (left <= right) {
            for (int y = bottom; y >= top; --y) paint(left, y);
            ++left;
        }
    }
    return grid;
}

Grid Motifs::loops(DesignRandom& random, int colours) {
    const auto order = colourOrder(random, colours, colours);
    Grid grid = filled(order[0]);
    const int count = random.between(2, 4);
    for (int i = 0; i < count; ++i) {
        // Cycles through the order without its first entry, the background: with four colours,
        // loops 0 to 3 take entries 1, 2, 3, 1. At least two colours are needed, or the modulo
        // divides by zero.
        const int colour = order[static_cast<std::size_t>(1 + i % (colours - 1))];
        const int x0 = random.between(0, 9);
        const int y0 = random.between(0, 5);
        // Clamped before the edge test so that the far side stays visible: x0 = 9 plus 9 gives 18,
        // and without the clamp set would drop that side. Only the outline is painted, so earlier
        // loops show through the middle.
        const int x1 = std::min(W - 1, x0 + random.between(4, 9));
        const int y1 = std::min(H - 1, y0 + random.between(3, 6));
        const int thickness = random.between(1, 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const bool edge = x < x0 + thickness || x > x1 - thickness || y < y0 + thickness || y > y1 - thickness;
                if (edge) set(grid, x, y, colour);
            }
    }
    return grid;
}

Grid Motifs::blocks(DesignRandom& random, int colours) {
    const int bw = random.between(3, 5);
    const int bh = random.between(2, 4);
    const int shift = random.below(2) ? bw / 2 : 0;
    // One column covers a partial block at the right edge and one is spare for the shift: with bw
    // = 3 and shift 1, x = 15 falls in block 5 of 7.
    const int columns = W / bw + 2;
    Grid grid = filled(1);
    std::vector<int> colour(static_cast<std::size_t>(columns * (H / bh + 2)));
    for (int by = 0; by * bh < H; ++by)
        for (int bx = 0; bx < columns; ++bx) {
            int c = 1 + random.below(colours);
            // Zero stands for no neighbour and matches no colour, as those start at 1. Two
            // neighbours can rule out two colours, so the loop below needs a third to be sure to
            // end: of four colours, with 2 above and 3 to the left, a draw of 2 moves to 3 and
            // then 4.
            const int up = by > 0 ? colour[static_cast<std::size_t>((by - 1) * columns + bx)] : 0;
            const int leftColour = bx > 0 ? colour[static_cast<std::size_t>(by * columns + bx - 1)] : 0;
            while (c == up || c == leftColour) c = c % colours + 1;
            colour[static_cast<std::size_t>(by * columns + bx)] = c;
        }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int by = y / bh;
            const int bx = (x + (by % 2 ? shift : 0)) / bw;
            set(grid, x, y, colour[static_cast<std::size_t>(by * columns + bx)]);
        }
    return grid;
}

// A quarter drawn from a few rectangles, mirrored into the other three.
Grid Motifs::mirrored(DesignRandom& random, int colours) {
    const auto order = colourOrder(random, colours, colours);
    Grid grid = filled(order[0]);
    const int shapes = random.between(2, 4);
    for (int i = 0; i < shapes; ++i) {
        // Skips entry 0, so a shape never has the background colour; this needs at least two
        // colours.
        const int colour = order[static_cast<std::size_t>(1 + random.below(colours - 1))];
        const int x0 = random.between(0, 6);
        const int y0 = random.between(0, 3);
        // Columns 0 to 7 and rows 0 to 4 are the top left quarter; anything painted beyond it
        // would be overwritten by the mirroring.
        const int x1 = std::min(7, x0 + random.between(1, 4));
        const int y1 = std::min(4, y0 + random.between(1, 3));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(grid, x, y, colour);
    }
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W / 2; ++x) {
            // Reads come only from the top left quarter and writes go to the other three, so no
            // copy is copied again. Cell (2, 1) goes to (13, 1), (2, 8) and (13, 8).
            const int c = at(grid, x, y);
            set(grid, W - 1 - x, y, c);
            set(grid, x, H - 1 - y, c);
            set(grid, W - 1 - x, H - 1 - y, c);
        }
    return grid;
}

Grid Motifs::chevrons(DesignRandom& random, int colours) {
    const int width = random.between(2, 3);
    const int cx = random.between(6, 9);
    const auto order = colourOrder(random, colours, random.between(3, colours + 1));
    const bool horizontal = random.below(2);
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The absolute value bends the stripes into a V, with its point on column cx or on row
            // 4. Both sums are zero or more, so the division needs no offset.
            const int d = horizontal ? y + std::abs(x - cx) : x + std::abs(y - 4);
            set(grid, x, y, band(order, d / width));
        }
    return grid;
}

Grid Motifs::threads(DesignRandom& random, int colours, bool vertical) {
    const int length = vertical ? W : H;
    std::vector<int> order;
    if (random.below(3) == 0) {
        order = colourOrder(random, colours, length);
    } else {
        const auto cycle = colourOrder(random, colours, colours);
        for (int i = 0; i < length; ++i) order.push_back(cycle[static_cast<std::size_t>(i % colours)]);
    }
    // Now and then a stripe twice as wide, so that not every thread puzzle looks alike.
    const int wide = random.below(length + 4);
    Grid grid = filled(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int i = vertical ? x : y;
            // Cells after wide step back by one, so two neighbours share an entry: with wide = 3,
            // columns 3 and 4 both take order[3] and column 5 takes order[4]. A draw of length - 1
            // or more leaves all stripes single.
            if (wide < length && i > wide) --i;
            set(grid, x, y, order[static_cast<std::size_t>(std::max(0, i))]);
        }
    return grid;
}

// Cells keep their position, so b is cropped rather than moved or scaled. Both grids must be W by
// H, since at reads b without a bounds check.
Grid Motifs::combined(DesignRandom& random, const Grid& a, const Grid& b) {
    Grid grid = a;
    if (random.below(2)) {
        const int split = random.between(5, 10);
        for (int y = 0; y < H; ++y)
            for (int x = split; x < W; ++x) set(grid, x, y, at(b, x, y));
    } else {
        const int x0 = random.between(2, 6);
        const int y0 = random.between(1, 3);
        const int x1 = random.between(9, 13);
        const int y1 = random.between(6, 8);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(grid, x, y, at(b, x, y));
    }
    return grid;
}

}  // namespace pelk::tools
