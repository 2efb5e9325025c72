#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/PuzzleData.h"

namespace pelk {

// A puzzle left open when the game went to sleep. Made by the menu scene, written and read back by the
// platform layer; the progress file written at the same moment names its id.
class ResumeData {
public:
    static constexpr int CELL_COUNT = PuzzleData::CELL_COUNT;
    // The most moves a result can hold (one byte of the progress stream).
    static constexpr int MAX_TURNS = 255;

    // Takes its id from the calendar clock, so two records made in the same millisecond share it.
    ResumeData();

    // Why the record cannot be put on the puzzle, shown in a theme of that many colours; empty when it can. Its
    // moves are 0 to MAX_TURNS, and a cell is without paper (0) exactly where the puzzle's is, since no move adds
    // or takes paper, and holds one of the theme's colours everywhere else.
    std::string refusalFor(const PuzzleData& puzzle, int themeColours) const;

    std::string puzzle;
    int turns = 0;
    std::vector<int> grid = std::vector<int>(CELL_COUNT, 0);
    // Milliseconds since 1970 wrapped to a signed 32-bit integer: unique enough to tie one sleep to one file.
    std::int32_t id = 0;
};

}  // namespace pelk
