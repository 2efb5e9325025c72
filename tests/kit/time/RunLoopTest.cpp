/*
 * Pins down when the run loop makes its calls: in due order, in a later turn than the one that
 * queued them, and not at all once cleared or once their guard's owner is gone. The loop is one
 * shared instance, so the fixture empties its queue and swaps in its own clock before each test,
 * then empties it again and puts the old clock back. Tests add to the time by hand and run one
 * turn at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/time/RunLoop.h"

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.clear();
        previous = loop.setClockSource([this] { return now; });
    }
    void TearDown() override {
        loop.clear();
        loop.setClockSource(previous);
    }
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previous;
    double now = 1000;
};

TEST_F(RunLoopTest, runsTimeoutsInDueOrderThenSchedulingOrder) {
    std::vector<int> order;
    loop.setTimeout([&] { order.push_back(3); }, 30);
    loop.setTimeout([&] { order.push_back(1); }, 10);
    loop.setTimeout([&] { order.push_back(2); }, 10);
    auto cleared = loop.setTimeout([&] { order.push_back(99); }, 5);
    loop.clearTimeout(cleared);
    // The clock now reads 1009: one short of the two calls due at 1010, but past the cleared one
    // due at 1005.
    now += 9;
    loop.runDue();
    EXPECT_TRUE(order.empty());
    now += 50;
    loop.runDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(loop.hasPending());
}

TEST_F(RunLoopTest, callScheduledDuringATurnWaitsForTheNextOne) {
    int runs = 0;
    loop.post([&] {
        ++runs;
        loop.post([&] { ++runs; });
    });
    loop.runDue();
    EXPECT_EQ(runs, 1);
    loop.runDue();
    EXPECT_EQ(runs, 2);
}

TEST_F(RunLoopTest, callMayClearALaterOneOfTheSameTurnAndGuardedOwnerSkips) {
    std::vector<int> order;
    kit::RunLoop::TimeoutId second = 0;
    loop.post([&] {
        order.push_back(1);
        loop.clearTimeout(second);
    });
    // The first call captures this id by reference and reads it only when it runs, so it may be
    // assigned after that call is queued.
    second = loop.post([&] { order.push_back(2); });
    auto owner = std::make_unique<kit::Guarded>();
    loop.post([&] { order.push_back(3); }, owner->guard());
    owner.reset();
    loop.runDue();
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_LT(loop.millisecondsUntilNext(), 0);
}

}  // namespace
