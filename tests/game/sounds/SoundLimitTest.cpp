/*
 * Checks when a limit lets one more sound start, judged by the time since the last recorded start
 * and by the count of sounds playing. The fixture swaps the run loop's clock for nowMs, so tests
 * step time by hand between asking with canPlay and recording with addInstance or removeInstance.
 */
#include <gtest/gtest.h>

#include "game/sounds/SoundLimit.h"
#include "kit/time/RunLoop.h"

namespace {

class SoundLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = kit::RunLoop::instance().setClockSource([this] { return nowMs; });
    }
    void TearDown() override { kit::RunLoop::instance().setClockSource(previous); }

    double nowMs = 5000;
    kit::RunLoop::ClockSource previous;
};

TEST_F(SoundLimitTest, leastDelayIsMeasuredFromTheLastRealStart) {
    // The delay is in seconds and the clock in milliseconds: 0.2 refuses at 199 ms and allows at
    // exactly 200.
    pelk::SoundLimit limit(12, 0.2);
    EXPECT_TRUE(limit.canPlay());
    limit.addInstance();
    nowMs += 100;
    EXPECT_FALSE(limit.canPlay());
    nowMs += 99;
    EXPECT_FALSE(limit.canPlay());
    nowMs += 1;
    EXPECT_TRUE(limit.canPlay());
    // Asking does not count as a start.
    nowMs += 50;
    EXPECT_TRUE(limit.canPlay());
    limit.addInstance();
    nowMs += 150;
    EXPECT_FALSE(limit.canPlay());
}

TEST_F(SoundLimitTest, instanceLimitHoldsHoweverLongAfterTheLastStart) {
    pelk::SoundLimit limit(5, 0.07);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(limit.canPlay()) << i;
        limit.addInstance();
        nowMs += 75;
    }
    nowMs += 60'000;
    EXPECT_FALSE(limit.canPlay());
    limit.removeInstance();
    EXPECT_TRUE(limit.canPlay());
    EXPECT_EQ(limit.playing(), 4);
}

TEST_F(SoundLimitTest, noLimitAndNoDelayAlwaysPlay) {
    // A limit of -1 means no cap, while 0 refuses even the first play.
    pelk::SoundLimit limit(-1, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(limit.canPlay());
        limit.addInstance();
    }
    pelk::SoundLimit none(0, 0);
    EXPECT_FALSE(none.canPlay());
}

}  // namespace
