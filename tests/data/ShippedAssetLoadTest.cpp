/*
 * Loads the shipped puzzles, sounds and themes folders with one asset manager and checks the
 * totals, the sound groups and the theme each puzzle resolves to. The results land in three
 * places: the manager itself, the PuzzleLister singleton and the static GameState::completionData.
 * The fixture clears the last two before and after a test, so records left by another test can't
 * add to the counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ShippedDataSupport.h"
#include "game/data/CompletionData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/model/GameState.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

// The shipped record folders loaded as the game loads them at start, on a hand-driven millisecond clock.
class ShippedAssetLoad : public ::testing::Test {
protected:
    void SetUp() override {
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        PuzzleLister::instance().clear();
        GameState::completionData = nullptr;
    }
    void TearDown() override {
        loop.clear();
        loop.setClockSource(previousClock);
        PuzzleLister::instance().clear();
        GameState::completionData = nullptr;
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
};

TEST_F(ShippedAssetLoad, theAssetManagerBuildsEveryShippedRecordWithoutARefusal) {
    kit::LogCapture capture;
    auto assets = std::make_shared<VandrelAssetManager>(1);
    // Refusals are traced only in verbose mode; without it the search through the captured lines
    // would prove nothing.
    assets->setVerbose(true);
    assets->enqueue(std::vector<VandrelAssetManager::Asset>{assetsDir() / "puzzles", assetsDir() / "sounds",
                                                            assetsDir() / "themes"});
    assets->loadQueue();
    // The clock is moved by hand, so queued work proceeds only in this loop; the turn limit turns
    // an endless load into a failure of the next check.
    for (int turn = 0; turn < 100000 && loop.hasPending(); ++turn) {
        now += 1;
        loop.runDue();
    }
    ASSERT_FALSE(assets->isLoading());
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.find("Error loading"), std::string::npos) << line;
        EXPECT_EQ(line.find("not recognized"), std::string::npos) << line;
        EXPECT_EQ(line.find("failed to load"), std::string::npos) << line;
    }
    // These totals are exact, so adding or removing a shipped puzzle, theme or stage means
    // changing the numbers here.
    EXPECT_EQ(assets->getAllPuzzles().size(), 87u);
    EXPECT_EQ(assets->getAllThemes().size(), 11u);
    for (const char* group : {"fold_corner", "fold_next", "fold_start"}) EXPECT_TRUE(assets->getSoundGroup(group));
    EXPECT_EQ(PuzzleLister::instance().stageDatas().size(), 8u);
    EXPECT_EQ(PuzzleLister::instance().puzzleGroups().size(), 2u);
    ASSERT_TRUE(GameState::completionData);
    EXPECT_EQ(GameState::completionData->stageNames.size(), 8u);

    // Every puzzle resolves to a theme that exists: its own, its stage's, or the default outside every stage.
    for (const auto& [name, puzzle] : assets->getAllPuzzles()) {
        EXPECT_TRUE(assets->getTheme(puzzle->theme())) << name << " names " << puzzle->theme();
    }
    // The loop above accepts any theme that exists, so these three samples pin the exact one, with
    // "!NewLevel" falling back to the default.
    ASSERT_TRUE(assets->getPuzzle("SAL1_TwoSides"));
    EXPECT_EQ(assets->getPuzzle("SAL1_TwoSides")->theme(), "theme1_three");
    ASSERT_TRUE(assets->getPuzzle("!NewLevel"));
    EXPECT_EQ(assets->getPuzzle("!NewLevel")->theme(), PuzzleData::DEFAULT_THEME);
    ASSERT_TRUE(assets->getPuzzle("A 5c rib v 1"));
    EXPECT_EQ(assets->getPuzzle("A 5c rib v 1")->theme(), "theme5Col");
}

}  // namespace
}  // namespace pelk::test
