/*
 * Checks where a puzzle's theme comes from when its stage has a say. A theme of the puzzle's own
 * wins, then that of the stage listing the puzzle by name, then the default. theme() asks the
 * shared PuzzleLister on each call, so stages may be added after the puzzle was read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "kit/xml/XmlDocument.h"

namespace {

// The lister is the game's one instance; every test leaves it empty again.
class PuzzleDataStageTheme : public ::testing::Test {
protected:
    void TearDown() override { pelk::PuzzleLister::instance().clear(); }

    static void addStage(const std::string& name, double order, const std::string& theme,
                         std::vector<std::string> puzzles) {
        auto stage = std::make_shared<pelk::StageData>();
        stage->name = name;
        stage->order = order;
        stage->theme = theme;
        stage->puzzles = std::move(puzzles);
        pelk::PuzzleLister::instance().addStageData(stage);
    }

    static pelk::PuzzleData read(const std::string& attributes) {
        // The puzzle is named "P", the name the stages must list, and its two cells match the two
        // colour characters, so the record is accepted.
        auto doc = kit::XmlDocument::parse(R"(<PuzzleData name="P" width="2" height="1" colours="12" )" +
                                           attributes + "/>");
        pelk::PuzzleData puzzle;
        EXPECT_TRUE(puzzle.initWithXML(doc.root()));
        return puzzle;
    }
};

TEST_F(PuzzleDataStageTheme, aPuzzleWithoutItsOwnThemeTakesItsStagesTheme) {
    addStage("B", 2, "theme2", {"Q", "P"});
    // An empty theme attribute counts the same as none.
    for (const char* attributes : {"", R"(theme="")"}) {
        EXPECT_EQ(read(attributes).theme(), "theme2") << attributes;
    }
    EXPECT_EQ(read(R"(theme="themePat2")").theme(), "themePat2");
}

TEST_F(PuzzleDataStageTheme, aPuzzleInTwoStagesTakesTheFirstInPlayOrder) {
    addStage("Late", 5, "theme1", {"P"});
    addStage("Early", 1, "theme1_three", {"P"});
    // Order 1 comes before 5, although "Early" was added last.
    EXPECT_EQ(read("").theme(), "theme1_three");
}

TEST_F(PuzzleDataStageTheme, theThemeIsResolvedOnEveryRead) {
    const auto puzzle = read(R"(theme="")");
    EXPECT_EQ(puzzle.theme(), pelk::PuzzleData::DEFAULT_THEME);
    addStage("C", 3, "theme3", {"P"});
    EXPECT_EQ(puzzle.theme(), "theme3");
    pelk::PuzzleLister::instance().clear();
    // No theme is remembered: with the stages gone, the same puzzle is back at the default.
    EXPECT_EQ(puzzle.theme(), pelk::PuzzleData::DEFAULT_THEME);
}

}  // namespace
