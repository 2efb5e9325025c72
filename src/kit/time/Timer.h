#pragma once

#include "kit/events/EventDispatcher.h"
#include "kit/time/RunLoop.h"

namespace kit {

// A repeating or counted timer on the run loop's millisecond clock, so it keeps running while the animation clock
// is stopped. Raises "timer" at every tick and "timerComplete" after the last of a counted run. Owned by whoever
// made it; nothing fires once it is gone.
class Timer : public EventDispatcher {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    // A repeat count of 0 ticks until stopped.
    explicit Timer(double delayMilliseconds, int repeatCount = 0);
    ~Timer() override;

    void start();
    // Keeps the count; start() goes on from it.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    bool isRunning() const { return _pending != 0; }
    int currentCount() const { return _currentCount; }
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count);
    double delay() const { return _delayMilliseconds; }
    // Takes effect from the next tick on.
    void setDelay(double milliseconds) { _delayMilliseconds = milliseconds; }

private:
    void schedule();
    void tick();

    double _delayMilliseconds;
    int _repeatCount;
    int _currentCount = 0;
    RunLoop::TimeoutId _pending = 0;
};

}  // namespace kit
