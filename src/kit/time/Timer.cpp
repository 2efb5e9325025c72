/*
 * Builds a repeating timer from single run loop timeouts: each tick books the next, and _pending
 * holds the booked id, or 0 when stopped.
 */
#include "kit/time/Timer.h"

namespace kit {

Timer::Timer(double delayMilliseconds, int repeatCount)
    : _delayMilliseconds(delayMilliseconds), _repeatCount(repeatCount < 0 ? 0 : repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    if (isRunning()) return;
    // A finished count needs reset() or a higher repeat count to start again.
    if (_repeatCount > 0 && _currentCount >= _repeatCount) return;
    schedule();
}

void Timer::stop() {
    if (_pending == 0) return;
    RunLoop::instance().clearTimeout(_pending);
    _pending = 0;
}

void Timer::reset() {
    stop();
    _currentCount = 0;
}

void Timer::setRepeatCount(int count) {
    _repeatCount = count < 0 ? 0 : count;
    if (_repeatCount > 0 && _currentCount >= _repeatCount) stop();
}

void Timer::schedule() { _pending = RunLoop::instance().setTimeout([this] { tick(); }, _delayMilliseconds, guard()); }

void Timer::tick() {
    _pending = 0;
    ++_currentCount;
    // With a count of 3, ticks 1 and 2 book another and tick 3 completes.
    const bool isLast = _repeatCount > 0 && _currentCount >= _repeatCount;
    // Scheduled before the handlers run, so that a handler's stop() or reset() has the last word.
    if (!isLast) schedule();
    // A handler may destroy the timer, so no member is touched afterwards unless it is alive.
    const auto alive = guard();
    dispatchEventWith(TIMER);
    if (isLast && alive.isAlive()) dispatchEventWith(TIMER_COMPLETE);
}

}  // namespace kit
