/*
 * Runs timers against a hand-driven clock and compares a text trace of their ticks and completions
 * with the expected times. Handlers append to the trace, and stepping the clock runs the loop that
 * makes the timers fire. The cases cover counted and endless timers, stopping, resuming and
 * resetting, and timers that are stopped or destroyed by their own handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "kit/events/Listener.h"
#include "kit/time/RunLoop.h"
#include "kit/time/Timer.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
    // Records "name:tick@time" and "name:complete@time".
    void record(kit::Timer& timer, const std::string& name) {
        // The closure holds the timer by reference and reads its count at the moment of the tick,
        // so the timer must still exist whenever this runs.
        timer.addEventListener(kit::Timer::TIMER, kit::Listener::fromFunction([this, name, &timer](kit::Event&) {
            trace.push_back(name + ":" + std::to_string(timer.currentCount()) + "@" + std::to_string(int(now)));
        }));
        timer.addEventListener(kit::Timer::TIMER_COMPLETE, kit::Listener::fromFunction([this, name](kit::Event&) {
            trace.push_back(name + ":complete@" + std::to_string(int(now)));
        }));
    }
    // Time moves in whole steps and the loop runs after each, so a call is traced at the first
    // step that reaches its due time. An amount that is no multiple of the step rounds up: 25 with
    // a step of 10 moves the clock by 30.
    void advanceBy(double milliseconds, double step = 10) {
        for (double end = clock.now + milliseconds; clock.now < end;) clock.runAt(clock.now + step);
    }

    // Must be declared before the two references below, which bind to its members.
    kittest::ManualClock clock;
    kit::RunLoop& loop = clock.loop;
    const double& now = clock.now;
    std::vector<std::string> trace;
};

TEST_F(TimerTest, countedAndRepeatingTimersTickInClockOrder) {
    kit::Timer once(30, 1);
    kit::Timer twice(20, 2);
    kit::Timer forever(50);
    record(once, "once");
    record(twice, "twice");
    record(forever, "forever");
    once.start();
    twice.start();
    forever.start();
    EXPECT_TRUE(once.isRunning());

    // Long enough for the endless timer's ticks at 50, 100 and 150, but short of the one at 200.
    advanceBy(160);

    EXPECT_EQ(trace, (std::vector<std::string>{"twice:1@20", "once:1@30", "once:complete@30", "twice:2@40",
                                               "twice:complete@40", "forever:1@50", "forever:2@100",
                                               "forever:3@150"}));
    EXPECT_FALSE(once.isRunning());
    EXPECT_FALSE(twice.isRunning());
    EXPECT_TRUE(forever.isRunning());
    // A finished run does not start again until it is reset.
    once.start();
    EXPECT_FALSE(once.isRunning());
    once.reset();
    once.start();
    EXPECT_TRUE(once.isRunning());
}

TEST_F(TimerTest, stopKeepsTheCountAndResetClearsIt) {
    kit::Timer timer(20, 3);
    record(timer, "t");
    timer.start();
    advanceBy(20);
    timer.stop();
    advanceBy(100);
    EXPECT_EQ(trace, std::vector<std::string>{"t:1@20"});
    // Restarted at 120, after 20 ms of running and 100 ms stopped. A full delay passes before the
    // next tick at 140, and the count goes on from 1, so only two more ticks remain of the three.
    timer.start();
    advanceBy(40);
    EXPECT_EQ(trace, (std::vector<std::string>{"t:1@20", "t:2@140", "t:3@160", "t:complete@160"}));
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(TimerTest, handlerMayStopOrDestroyItsTimer) {
    kit::Timer stopping(10);
    stopping.addEventListener(kit::Timer::TIMER, kit::Listener::fromFunction([&](kit::Event&) {
        trace.push_back("stopping");
        stopping.stop();
    }));
    auto destroyed = std::make_unique<kit::Timer>(10, 1);
    destroyed->addEventListener(kit::Timer::TIMER, kit::Listener::fromFunction([&](kit::Event&) {
        trace.push_back("destroyed");
        destroyed.reset();
    }));
    // With a repeat count of 1 the first tick is also the last, so the completion would follow
    // directly. The handler above has destroyed the timer by then, and this entry must not appear.
    destroyed->addEventListener(kit::Timer::TIMER_COMPLETE,
                                kit::Listener::fromFunction([&](kit::Event&) { trace.push_back("complete after destroy"); }));
    stopping.start();
    destroyed->start();
    // Room for ten ticks of 10 ms, so a single "stopping" entry shows that the stop took effect
    // from inside the handler.
    advanceBy(100);
    EXPECT_EQ(trace, (std::vector<std::string>{"stopping", "destroyed"}));
    EXPECT_FALSE(stopping.isRunning());

    // A timer dropped while it waits leaves nothing behind to fire.
    auto dropped = std::make_unique<kit::Timer>(10);
    dropped->start();
    dropped.reset();
    EXPECT_FALSE(loop.hasPending());
}

}  // namespace
