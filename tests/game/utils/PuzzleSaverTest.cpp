#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Platform.h"
#include "game/PlatformAndroid.h"
#include "game/data/PuzzleData.h"
#include "game/utils/PuzzleSaver.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {
namespace {

// A target that stores puzzles, keeping what it was handed.
struct StoringPlatform : Platform {
    // The caller gets the same object that was installed, so it can look at the recorded text and
    // name after a save.
    static std::shared_ptr<StoringPlatform> installNew() {
        std::shared_ptr<StoringPlatform> platform(new StoringPlatform());
        install(platform);
        return platform;
    }
    static void uninstall() { install(nullptr); }
    bool savePuzzletoFile(const std::string& xml, const std::string& puzzleName) override {
        savedXml = xml;
        savedName = puzzleName;
        return true;
    }
    std::string savedXml;
    std::string savedName;
};

class PuzzleSaverTest : public ::testing::Test {
protected:
    // Without this, a platform from one test would still be installed in the next, and the check
    // that saving fails without a platform would depend on test order.
    void TearDown() override { StoringPlatform::uninstall(); }

    static PuzzleData editedPuzzle() {
        PuzzleData puzzle;
        // The ampersand, quotes and angle bracket all need escaping inside an XML attribute, so an
        // exact read-back of this name covers the escaping.
        puzzle.name = "Tom & \"Jerry\" <3";
        puzzle.numColours = 5;
        puzzle.gold = 7;
        puzzle.silver = 8;
        puzzle.bronze = 9;
        puzzle.setTheme("theme3");
        // 160 cells are 16 columns by 10 rows. The first and last differ from the rest, so a
        // shifted or cut grid would not compare equal.
        puzzle._colours.assign(160, 2);
        puzzle._colours[0] = 0;
        puzzle._colours[159] = 5;
        SolutionData solution;
        solution.turns.emplace_back(1, 2, 3, 1);
        puzzle.solution = solution;
        return puzzle;
    }
};

TEST_F(PuzzleSaverTest, writtenPuzzleReadsBackWithItsGridAndThemeButNoMoveCountsOrSolution) {
    const PuzzleData original = editedPuzzle();
    auto doc = kit::XmlDocument::parse(PuzzleSaver::toXML(original));
    ASSERT_TRUE(doc.isValid()) << doc.error();
    PuzzleData read;
    ASSERT_TRUE(read.initWithXML(doc.root()));
    EXPECT_EQ(read.name, original.name);
    EXPECT_EQ(read.width, 16);
    EXPECT_EQ(read.height, 10);
    EXPECT_EQ(read.numColours, 5);
    EXPECT_EQ(read.theme(), "theme3");
    EXPECT_EQ(read._colours, original._colours);
    // The original holds 7, 8 and 9 here, so zeros show that the counts were left out of the text.
    EXPECT_EQ(read.gold, 0);
    EXPECT_EQ(read.silver, 0);
    EXPECT_EQ(read.bronze, 0);
    EXPECT_FALSE(read.solution.has_value());

    // The exact list fixes the attribute order and also proves that no further attribute is
    // written on the root.
    std::vector<std::string> order;
    for (const auto& [name, value] : doc.root().attributes()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"name", "width", "height", "numColours", "theme", "colours"}));
}

TEST_F(PuzzleSaverTest, writesTheResolvedThemeOfAPuzzleThatNamesNone) {
    PuzzleData puzzle;
    puzzle.name = "loose";
    puzzle._colours.assign(160, 1);
    auto doc = kit::XmlDocument::parse(PuzzleSaver::toXML(puzzle));
    EXPECT_EQ(doc.root().attributeText("theme"), PuzzleData::DEFAULT_THEME);
}

TEST_F(PuzzleSaverTest, handsTheElementAndNameToThePlatformAndAnswersItsResult) {
    const PuzzleData puzzle = editedPuzzle();
    EXPECT_FALSE(PuzzleSaver::savePuzzle(puzzle)) << "no platform installed";

    auto storing = StoringPlatform::installNew();
    EXPECT_TRUE(PuzzleSaver::savePuzzle(puzzle));
    EXPECT_EQ(storing->savedName, puzzle.name);
    EXPECT_EQ(storing->savedXml, PuzzleSaver::toXML(puzzle));

    // Removing the platform must bring back the refusal seen at the start, even after a successful
    // save.
    PlatformAndroid::setPlatformNone();
    EXPECT_FALSE(PuzzleSaver::savePuzzle(puzzle));
}

}  // namespace
}  // namespace pelk
