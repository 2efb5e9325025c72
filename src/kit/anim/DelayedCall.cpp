/*
 * Counts clock time up to a delay and makes the call in the step that reaches it, repeating if
 * asked. Cancelling, or the death of the guarded owner, ends it without a further call.
 */
#include "kit/anim/DelayedCall.h"

#include <algorithm>

namespace kit {

// The lower bound lets a zero delay fire: advanceTime() needs the time before a step to be below
// the total.
DelayedCall::DelayedCall(std::function<void()> call, double delaySeconds, Guard owner)
    : _call(std::move(call)), _totalTime(std::max(delaySeconds, 0.0001)), _owner(std::move(owner)) {}

bool DelayedCall::isComplete() const { return _isCancelled || (_repeatCount == 1 && _currentTime >= _totalTime); }

void DelayedCall::advanceTime(double seconds) {
    if (_isCancelled || !_owner.isAlive()) {
        _isCancelled = true;
        return;
    }
    const double previous = _currentTime;
    _currentTime = std::min(_totalTime, _currentTime + seconds);
    if (previous >= _totalTime || _currentTime < _totalTime) return;

    if (_repeatCount == 0 || _repeatCount > 1) {
        // A count of 3 falls to 2, then 1, and the last call takes the branch below.
        if (_repeatCount > 0) --_repeatCount;
        const double carried = previous + seconds - _totalTime;
        _currentTime = 0;
        if (_call) _call();
        // Time beyond the delay counts towards the next round: a step of 2.5 with a delay of 1
        // calls twice and leaves 0.5 on the clock.
        if (!_isCancelled && carried > 0) advanceTime(carried);
    } else if (_call) {
        // Move the call out first: it may drop the last reference to what it captured.
        auto call = std::move(_call);
        _call = nullptr;
        call();
    }
}

}  // namespace kit
