#pragma once

#include <string>
#include <vector>

namespace pelk::tools {

// One tap of a solution: the cell and the colour picked for it.
struct Tap {
    int x = 0;
    int y = 0;
    int colour = 0;
    bool operator==(const Tap&) const = default;
};

// A grid of colour indices played by the game's rules, cell by cell; the solver's reference and the replay check.
// Colour 0 is a cell without paper: never tapped, never entered, ignored by the win test.
class Board {
public:
    Board() = default;
    Board(int width, int height, std::vector<int> cells);

    int width() const { return _width; }
    int height() const { return _height; }
    int colourAt(int x, int y) const { return _cells[static_cast<std::size_t>(y * _width + x)]; }
    const std::vector<int>& cells() const { return _cells; }
    int highestColour() const;

    // Every cell with paper shows one colour.
    bool isWon() const;
    // A move: false, with nothing changed, when the game would refuse the tap.
    bool tap(const Tap& tap);
    // Taps in turn; true when every tap was a move and the board ends won.
    bool replayWins(const std::vector<Tap>& taps) const;

    // One digit per cell, row by row: the puzzle files' "colours" text.
    std::string colourText() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<int> _cells;
};

}  // namespace pelk::tools
