#pragma once

#include "kit/time/RunLoop.h"

namespace kittest {

// Drives the run loop's millisecond clock by hand for one test: starts with an empty queue and restores the real
// clock afterwards.
class ManualClock {
public:
    explicit ManualClock(double startMilliseconds = 0) : now(startMilliseconds) {
        loop.clear();
        _previous = loop.setClockSource([this] { return now; });
    }
    ~ManualClock() {
        loop.clear();
        loop.setClockSource(_previous);
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Moves the clock to the time and runs one turn of the loop.
    void runAt(double milliseconds) {
        now = milliseconds;
        loop.runDue();
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    double now;

private:
    kit::RunLoop::ClockSource _previous;
};

}  // namespace kittest
