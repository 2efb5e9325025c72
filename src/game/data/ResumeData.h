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

    // Takes its id from the calendar clock, so two records made in the same millisecond share it.
    ResumeData();

    std::string puzzle;
    int turns = 0;
    std::vector<int> grid = std::vector<int>(CELL_COUNT, 0);
    // Milliseconds since 1970 wrapped to a signed 32-bit integer: unique enough to tie one sleep to one file.
    std::int32_t id = 0;
};

}  // namespace pelk
