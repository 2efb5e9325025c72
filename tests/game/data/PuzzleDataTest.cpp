/*
 * Checks how PuzzleData reads a puzzle from XML: its numbers, its cells, its theme and its
 * optional solution. Numbers are converted leniently, but the colour text must hold as many
 * characters as width times height, or the record is refused. A bad solution costs only the
 * solution and not the puzzle. Other tests cover direct use of the cells and the empty puzzle.
 */
#include <gtest/gtest.h>

#include "game/data/PuzzleData.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {
namespace {

// 160 characters fill the 16 × 10 grid used in most of these tests.
std::string grid(char fill = '1') { return std::string(160, fill); }

TEST(PuzzleData, readsAStagedPuzzleWithItsSolution) {
    const std::string text = R"(<PuzzleData name="SAL1_TwoSides" width="16" height="10" numColours="4" gold="2"
        silver="3" bronze="4" colours=")" + std::string(80, '1') + std::string(80, '2') + R"(">
        <Solution length="2"><Turn x="3" y="4" colour="2"/><Turn x="15" y="9" colour="1"/></Solution>
        <Solution><Turn x="9" y="9" colour="9"/></Solution>
      </PuzzleData>)";
    auto doc = kit::XmlDocument::parse(text);
    PuzzleData puzzle;
    ASSERT_TRUE(puzzle.initWithXML(doc.root()));
    EXPECT_EQ(puzzle.name, "SAL1_TwoSides");
    EXPECT_EQ(puzzle.width, 16);
    EXPECT_EQ(puzzle.height, 10);
    EXPECT_EQ(puzzle.numColours, 4);
    EXPECT_EQ(puzzle.gold, 2);
    EXPECT_EQ(puzzle.silver, 3);
    EXPECT_EQ(puzzle.bronze, 4);
    ASSERT_EQ(puzzle._colours.size(), 160u);
    // The cells keep the order of the text: the first 80 characters are 1 and the next 80 are 2,
    // so the change falls between index 79 and 80.
    EXPECT_EQ(puzzle._colours[79], 1);
    EXPECT_EQ(puzzle._colours[80], 2);
    EXPECT_EQ(puzzle.theme(), "theme5Col");
    ASSERT_TRUE(puzzle.solution.has_value());
    // Only the first Solution element counts; the turn in the second one is not added.
    ASSERT_EQ(puzzle.solution->turns.size(), 2u);
    const auto& second = puzzle.solution->turns[1];
    EXPECT_EQ(second.x, 15);
    EXPECT_EQ(second.y, 9);
    EXPECT_EQ(second.colour, 1);
    // Turns are numbered from 1, in the order in which they stand.
    EXPECT_EQ(second.turnNumber, 2);
}

// Fractions are cut towards zero: 3.7 gives 3 and -2.5 gives -2. Blanks around a number,
// hexadecimal and exponents are understood, so "0x10" is 16 and "1e1" is 10. Text that is no
// number, or an empty one, gives 0, while an absent numColours stays at 4.
TEST(PuzzleData, attributesConvertAsNumbersAndAbsentOnesKeepTheirDefaults) {
    struct Case {
        const char* attributes;
        int numColours, gold, silver, bronze;
    };
    const Case cases[] = {
        {R"(gold="3.7" silver="-2.5")", 4, 3, -2, 0},
        {R"(gold="abc" numColours=" 5 ")", 5, 0, 0, 0},
        {R"(gold="0x10" bronze="1e1")", 4, 16, 0, 10},
        {R"(gold="")", 4, 0, 0, 0},
        {"", 4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto doc = kit::XmlDocument::parse(std::string("<PuzzleData name=\"p\" width=\"16\" height=\"10\" ") +
                                           c.attributes + " colours=\"" + grid() + "\"/>");
        PuzzleData puzzle;
        ASSERT_TRUE(puzzle.initWithXML(doc.root()));
        EXPECT_EQ(puzzle.numColours, c.numColours);
        EXPECT_EQ(puzzle.gold, c.gold);
        EXPECT_EQ(puzzle.silver, c.silver);
        EXPECT_EQ(puzzle.bronze, c.bronze);
        EXPECT_FALSE(puzzle.solution.has_value());
    }
}

// An absent or unreadable size counts as 0, so 0 cells match an empty colour text and the record
// is accepted. A size of -4 × 2 gives -8, which 8 characters do not match. Length is counted in
// characters, not bytes: the accented letter takes two bytes in UTF-8, so that text has 161 bytes
// but 160 cells.
TEST(PuzzleData, colourTextMustHoldOneCharacterPerCell) {
    struct Case {
        const char* name;
        std::string element;
        bool accepted;
        const char* logged;
    };
    const Case cases[] = {
        {"wrong element", "<StageData name=\"p\" width=\"16\" height=\"10\" colours=\"" + grid() + "\"/>", false,
         nullptr},
        {"one short", "<PuzzleData name=\"p\" width=\"16\" height=\"10\" colours=\"" + grid().substr(1) + "\"/>",
         false, "data length: 159"},
        {"no colours", R"(<PuzzleData name="p" width="16" height="10"/>)", false, "data length: 0"},
        {"no size, no colours", R"(<PuzzleData name="p"/>)", true, nullptr},
        {"no size, one cell", R"(<PuzzleData name="p" colours="1"/>)", false, "data length: 1"},
        {"size that is no number", R"(<PuzzleData name="p" width="wide" height="10" colours=""/>)", true, nullptr},
        {"negative size", R"(<PuzzleData name="p" width="-4" height="2" colours="12345678"/>)", false,
         "data length: 8"},
        {"a character past ASCII is one cell",
         "<PuzzleData name=\"p\" width=\"16\" height=\"10\" colours=\"\xC3\xA9" + grid().substr(1) + "\"/>", true,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = kit::XmlDocument::parse(c.element);
        ASSERT_TRUE(doc.isValid());
        // Capturing starts after the parsing, so only lines logged by initWithXML are compared. A
        // wrong element is refused without a line; a wrong length logs the length it found.
        kit::LogCapture capture;
        PuzzleData puzzle;
        EXPECT_EQ(puzzle.initWithXML(doc.root()), c.accepted);
        if (c.logged) {
            EXPECT_EQ(capture.lines(), std::vector<std::string>{c.logged});
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

// A refused record is not rolled back: name and gold already hold the new values while the cells
// are empty. A caller must therefore heed the false result and not use the puzzle.
TEST(PuzzleData, refusedRecordKeepsTheFieldsReadBeforeTheColours) {
    auto doc = kit::XmlDocument::parse(R"(<PuzzleData name="broken" width="16" height="10" gold="5" colours="12"/>)");
    kit::LogCapture capture;
    PuzzleData puzzle;
    EXPECT_FALSE(puzzle.initWithXML(doc.root()));
    EXPECT_EQ(puzzle.name, "broken");
    EXPECT_EQ(puzzle.gold, 5);
    EXPECT_TRUE(puzzle._colours.empty());
}

TEST(PuzzleData, characterThatIsNoDigitIsACellWithoutPaper) {
    std::string colours = grid('3');
    colours[0] = 'x';
    colours[17] = ' ';
    colours[159] = '9';
    auto doc =
        kit::XmlDocument::parse("<PuzzleData name=\"p\" width=\"16\" height=\"10\" colours=\"" + colours + "\"/>");
    PuzzleData puzzle;
    ASSERT_TRUE(puzzle.initWithXML(doc.root()));
    EXPECT_EQ(puzzle._colours[0], 0);
    EXPECT_EQ(puzzle._colours[1], 3);
    EXPECT_EQ(puzzle._colours[17], 0);
    EXPECT_EQ(puzzle._colours[159], 9);
    // The pieces add up to the full grid: 1 + 16 + 1 + 141 + 1 = 160. The cells that were no digit
    // are written as 0, so the original 'x' and blank do not come back.
    EXPECT_EQ(puzzle.getGridData(), "0" + grid('3').substr(1, 16) + "0" + grid('3').substr(18, 141) + "9");
}

TEST(PuzzleData, themeIsThePuzzlesOwnOrTheDefault) {
    struct Case {
        const char* attribute;
        const char* theme;
    };
    for (const Case& c : {Case{"", "theme5Col"}, Case{R"(theme="")", "theme5Col"},
                          Case{R"(theme="theme3Col")", "theme3Col"}}) {
        SCOPED_TRACE(c.attribute);
        auto doc = kit::XmlDocument::parse(std::string("<PuzzleData name=\"p\" width=\"2\" height=\"1\" ") +
                                           c.attribute + " colours=\"12\"/>");
        PuzzleData puzzle;
        ASSERT_TRUE(puzzle.initWithXML(doc.root()));
        EXPECT_EQ(puzzle.theme(), c.theme);
    }
    // A theme can also be set without reading any XML, and is then returned like one from the
    // attribute.
    PuzzleData puzzle;
    puzzle.setTheme("theme4Col");
    EXPECT_EQ(puzzle.theme(), "theme4Col");
}

TEST(PuzzleData, coloursReadsACopyAndAssigningStoresTheGivenCells) {
    PuzzleData puzzle;
    puzzle.setColours({1, 2, 3});
    auto copy = puzzle.colours();
    copy[0] = 5;
    // Changing the copy leaves the puzzle alone, whereas writing to _colours directly shows in the
    // next call of colours().
    EXPECT_EQ(puzzle._colours[0], 1);
    puzzle._colours[1] = 4;
    EXPECT_EQ(puzzle.colours()[1], 4);
}

TEST(PuzzleData, emptyPuzzleIsOneColourUnderTheEditorTheme) {
    PuzzleData puzzle;
    // The name is already "empty" before initEmpty runs; the call supplies the cells and the
    // theme.
    EXPECT_EQ(puzzle.name, "empty");
    EXPECT_TRUE(puzzle.initEmpty());
    EXPECT_EQ(puzzle._colours, std::vector<int>(160, 1));
    EXPECT_EQ(puzzle.theme(), "theme9");
    EXPECT_EQ(puzzle.getGridData(), grid('1'));
}

// Columns run from 0 to 15 in a grid 16 wide, so x = 16 is just outside. One such turn discards
// the whole solution, including the valid first turn, and the log names the offending turn
// counting from 1.
TEST(PuzzleData, aSolutionWithATurnOffTheGridIsDroppedAndThePuzzleKept) {
    auto doc = kit::XmlDocument::parse(R"(<PuzzleData name="p" width="16" height="10" colours=")" + grid() +
                                       R"("><Solution><Turn x="3" y="4" colour="2"/><Turn x="16" y="4" colour="2"/>)"
                                       R"(</Solution></PuzzleData>)");
    PuzzleData puzzle;
    kit::LogCapture log;
    ASSERT_TRUE(puzzle.initWithXML(doc.root()));
    EXPECT_FALSE(puzzle.solution.has_value());
    EXPECT_TRUE(log.contains("[Puzzle] solution refused: turn 2 (x 16, y 4, colour 2)"));
}

// A Solution element without turns is treated as none at all, so a solution that is present holds
// at least one turn.
TEST(PuzzleData, solutionWithoutTurnsLeavesThePuzzleWithoutASolution) {
    auto doc = kit::XmlDocument::parse(R"(<PuzzleData name="p" width="2" height="1" colours="12"><Solution length="0"/></PuzzleData>)");
    PuzzleData puzzle;
    ASSERT_TRUE(puzzle.initWithXML(doc.root()));
    EXPECT_FALSE(puzzle.solution.has_value());
}

}  // namespace
}  // namespace pelk
