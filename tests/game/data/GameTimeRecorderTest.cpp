/*
 * Checks how GameTimeRecorder measures the time spent on a puzzle and adds it to the total in
 * GameState. The fixture replaces the run loop's clock with the member now, so the tests move time
 * on by hand.
 */
#include <gtest/gtest.h>

#include "game/data/GameTimeRecorder.h"
#include "game/model/GameState.h"
#include "kit/time/RunLoop.h"

namespace {

class GameTimeRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::GameState::resetInstance();
        // The clock reads this fixture's now through the captured pointer, so TearDown must put
        // the previous source back before the fixture is destroyed.
        previous = kit::RunLoop::instance().setClockSource([this] { return now; });
    }
    void TearDown() override {
        kit::RunLoop::instance().setClockSource(previous);
        pelk::GameState::resetInstance();
    }
    kit::RunLoop::ClockSource previous;
    double now = 5000;
};

TEST_F(GameTimeRecorderTest, addsTheTimeSinceTheStartOfTheSamePuzzle) {
    pelk::GameTimeRecorder::startPuzzle("A1");
    now += 1500;
    EXPECT_EQ(pelk::GameTimeRecorder::stopPuzzle("A1"), 1500);
    now += 500;
    // The start stays: a second stop counts from it again.
    EXPECT_EQ(pelk::GameTimeRecorder::stopPuzzle("A1"), 2000);
    // Both stops were added in full: 1500 + 2000 = 3500.
    EXPECT_EQ(pelk::GameState::instance().getTotalLevelTime("A1"), 3500);
}

TEST_F(GameTimeRecorderTest, stoppingAnotherPuzzleAddsNothing) {
    pelk::GameTimeRecorder::startPuzzle("a");
    pelk::GameTimeRecorder::startPuzzle("b");
    now += 100;
    EXPECT_EQ(pelk::GameTimeRecorder::stopPuzzle("a"), 0);
    EXPECT_EQ(pelk::GameTimeRecorder::stopPuzzle("c"), 0);
    EXPECT_EQ(pelk::GameState::instance().getTotalLevelTime("a"), 0);
    // The two stops that did not match left the start of "b" in place.
    EXPECT_EQ(pelk::GameTimeRecorder::stopPuzzle("b"), 100);
}

}  // namespace
