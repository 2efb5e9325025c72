/*
 * Stamps a new record with a clock-based id and checks a record against its puzzle, reporting the
 * first mismatch as text.
 */
#include "game/data/ResumeData.h"

#include "game/data/PuzzleData.h"
#include "kit/time/WallClock.h"

namespace pelk {

// The unsigned step keeps the low 32 bits of the time, so ids repeat after about 49.7 days.
ResumeData::ResumeData()
    : id(static_cast<std::int32_t>(static_cast<std::uint32_t>(kit::WallClock::nowMilliseconds()))) {}

std::string ResumeData::refusalFor(const PuzzleData& puzzle, int themeColours) const {
    if (turns < 0 || turns > MAX_TURNS) {
        return std::to_string(turns) + " moves are not 0 to " + std::to_string(MAX_TURNS);
    }
    const std::vector<int> start = puzzle.colours();
    // Must precede the loop, which indexes both grids by the same cell.
    if (grid.size() != CELL_COUNT || start.size() != CELL_COUNT) {
        return "it has " + std::to_string(grid.size()) + " cells for a puzzle of " + std::to_string(start.size()) +
               ", not " + std::to_string(CELL_COUNT);
    }
    for (std::size_t cell = 0; cell < grid.size(); ++cell) {
        const bool hasPaper = start[cell] != 0;
        const int colour = grid[cell];
        // With 5 theme colours a paper cell passes with 1 to 5 and fails with 0 or 6.
        if (hasPaper ? colour >= 1 && colour <= themeColours : colour == 0) continue;
        return "cell " + std::to_string(cell) + " holds " + std::to_string(colour) + " where the puzzle " +
               (hasPaper ? "takes a colour from 1 to " + std::to_string(themeColours) : std::string("has no paper"));
    }
    return {};
}

}  // namespace pelk
