/*
 * Checks how a resume record gets its id and when a puzzle refuses it. The first test drives the
 * clock through a replaced source, and the second holds a record's moves and grid against a
 * puzzle's colours. A refusal comes back as text, and an empty text means that the record fits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/data/PuzzleData.h"
#include "game/data/ResumeData.h"
#include "kit/time/WallClock.h"

namespace {

TEST(ResumeData, takesItsIdFromTheCalendarClockWrappedTo32Bits) {
    std::int64_t now = 1'767'225'600'123;
    // The source reads now by reference, so assigning now later moves the clock. The previous
    // source has to be back before the test returns, or the clock would read a dead local.
    auto previous = kit::WallClock::setSource([&] { return now; });
    pelk::ResumeData first;
    pelk::ResumeData second;
    EXPECT_EQ(first.id, second.id);
    // Taking off 411 times 2^32 leaves 1994041467, which still fits a signed 32-bit id.
    EXPECT_EQ(first.id, static_cast<std::int32_t>(1'767'225'600'123 - 4'294'967'296LL * 411));
    EXPECT_EQ(first.grid.size(), 160u);
    // 2^31 is one past the largest signed 32-bit value, so it wraps to the smallest.
    now = 0x80000000LL;
    EXPECT_EQ(pelk::ResumeData().id, INT32_MIN);
    kit::WallClock::setSource(previous);
}

// A record fits its puzzle only with 0 to 255 moves and, cell by cell, no paper where the puzzle has none and one of
// the theme's colours where it has paper. Each case changes one thing of a fitting record.
TEST(ResumeData, aRecordFitsItsPuzzleOnlyWithMovesOfAByteAndCellsOfItsTheme) {
    pelk::PuzzleData puzzle;
    std::vector<int> start(160, 1);
    // Cell 5 is the one cell without paper; the others hold colour 1.
    start[5] = 0;
    puzzle.setColours(start);
    constexpr int THEME_COLOURS = 3;
    struct Case {
        const char* name;
        int turns;
        // A cell changed, if any, and its colour.
        int cell;
        int colour;
        const char* refusal;
    };
    const Case cases[] = {
        {"fits", 2, -1, 0, ""},
        {"no move yet", 0, -1, 0, ""},
        {"the most moves", 255, -1, 0, ""},
        {"the theme's last colour", 2, 7, 3, ""},
        {"moves below 0", -5, -1, 0, "-5 moves are not 0 to 255"},
        {"moves above a byte", 256, -1, 0, "256 moves are not 0 to 255"},
        {"moves that overflow a move later", INT_MAX, -1, 0, "2147483647 moves are not 0 to 255"},
        {"a colour past the theme", 2, 7, 4, "cell 7 holds 4 where the puzzle takes a colour from 1 to 3"},
        {"a huge colour", 2, 7, INT_MAX, "cell 7 holds 2147483647 where the puzzle takes a colour from 1 to 3"},
        {"a colour below 0", 2, 7, -1, "cell 7 holds -1 where the puzzle takes a colour from 1 to 3"},
        {"paper taken away", 2, 7, 0, "cell 7 holds 0 where the puzzle takes a colour from 1 to 3"},
        {"paper added", 2, 5, 1, "cell 5 holds 1 where the puzzle has no paper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelk::ResumeData record;
        record.turns = c.turns;
        record.grid = start;
        // A cell of -1 leaves the grid equal to the puzzle's.
        if (c.cell >= 0) record.grid[static_cast<std::size_t>(c.cell)] = c.colour;
        EXPECT_EQ(record.refusalFor(puzzle, THEME_COLOURS), c.refusal);
    }
    pelk::ResumeData cut;
    cut.grid = start;
    cut.grid.pop_back();
    EXPECT_EQ(cut.refusalFor(puzzle, THEME_COLOURS), "it has 159 cells for a puzzle of 160, not 160");
}

}  // namespace
