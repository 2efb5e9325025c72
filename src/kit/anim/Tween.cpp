/*
 * Moves a set of values from start to end over a duration, as a clock feeds it elapsed seconds. A
 * step first uses up the delay, then adds to the current time, and the first step past the delay
 * reads the start values before anything is written. The ratio then goes through the curve to the
 * channels, and time left over at the end of a pass is carried into the next one. Callbacks may
 * cancel the tween or release its target or owner, so the state is checked again after them.
 */
#include "kit/anim/Tween.h"

#include <algorithm>

#include "kit/util/Log.h"

namespace kit {

// The floor of 0.0001 seconds keeps the divisions by _totalTime defined for a zero or negative
// duration.
Tween::Tween(std::weak_ptr<PropertyTarget> target, double durationSeconds, std::string_view transition)
    : _target(std::move(target)), _totalTime(std::max(0.0001, durationSeconds)), _curve(Transitions::get(transition)) {
    if (auto locked = _target.lock()) {
        // Kept for comparison in isTargeting only; the target itself is reached through the weak
        // pointer.
        _targetIdentity = locked.get();
        _hasTarget = true;
    }
}

Tween::Tween(double durationSeconds, std::string_view transition)
    : _totalTime(std::max(0.0001, durationSeconds)), _curve(Transitions::get(transition)) {}

Tween& Tween::animate(std::string name, double endValue) {
    Channel channel;
    channel.name = std::move(name);
    channel.endValue = endValue;
    _channels.push_back(std::move(channel));
    return *this;
}

Tween& Tween::animateWith(std::function<void(double)> setter, double startValue, double endValue, Guard owner) {
    Channel channel;
    channel.setter = std::move(setter);
    channel.owner = std::move(owner);
    channel.startValue = startValue;
    channel.endValue = endValue;
    _channels.push_back(std::move(channel));
    return *this;
}

Tween& Tween::setOwner(Guard owner) {
    _owner = std::move(owner);
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    _delay = std::max(0.0, seconds);
    return *this;
}

// A negative count becomes 0, which repeats without end.
Tween& Tween::setRepeatCount(int count) {
    _repeatCount = std::max(0, count);
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    _reverse = reverse;
    return *this;
}

Tween& Tween::setTransition(std::string_view transition) {
    _curve = Transitions::get(transition);
    return *this;
}

Tween& Tween::onStart(std::function<void()> callback) {
    _onStart = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

bool Tween::isComplete() const {
    if (_isCancelled || !_owner.isAlive()) return true;
    if (_hasTarget && _target.expired()) return true;
    // Repeats count down to 1, so this holds after the last pass; a count of 0 never gets here by
    // time alone.
    return _repeatCount == 1 && _currentTime >= _totalTime;
}

bool Tween::isTargeting(const PropertyTarget* target) const { return _hasTarget && _targetIdentity == target; }

double Tween::progress() const { return _curve(std::clamp(_currentTime / _totalTime, 0.0, 1.0)); }

void Tween::startChannels() {
    auto target = _target.lock();
    for (auto& channel : _channels) {
        // Setter channels were given their start value by animateWith.
        if (channel.setter) continue;
        std::optional<double> value = target ? target->getProperty(channel.name) : std::nullopt;
        channel.isValid = value.has_value();
        if (value) channel.startValue = *value;
        else if (target) Log::line("[Tween] unknown property \"" + channel.name + "\" refused");
    }
}

void Tween::apply(double ratio) {
    auto target = _target.lock();
    for (auto& channel : _channels) {
        // From 10 to 30 at ratio 0.25 gives 15.
        const double value = channel.startValue + (channel.endValue - channel.startValue) * ratio;
        if (channel.setter) {
            if (channel.owner.isAlive()) channel.setter(value);
        } else if (channel.isValid && target) {
            target->setProperty(channel.name, value);
        }
    }
}

void Tween::advanceTime(double seconds) {
    if (isComplete() || seconds <= 0) return;

    // The step that ends the delay also animates: with 0.3 left and a step of 0.5, the remaining
    // 0.2 seconds go to the channels.
    if (_delay > 0) {
        const double used = std::min(_delay, seconds);
        _delay -= used;
        seconds -= used;
        if (_delay > 0 || seconds <= 0) return;
    }

    const double restTime = _totalTime - _currentTime;
    // With a total of 1, a current time of 0.9 and a step of 0.25, the time stops at 1 and 0.15 is
    // carried.
    const double carried = seconds > restTime ? seconds - restTime : 0.0;
    _currentTime = std::min(_totalTime, _currentTime + seconds);
    if (_currentTime <= 0) return;

    if (!_isStarted) {
        _isStarted = true;
        startChannels();
        if (_onStart) _onStart();
        // Only a start callback that cancelled the tween or dropped its target or owner ends it here; a first step
        // that covers the whole duration still reaches the end values.
        if (_isCancelled || !_owner.isAlive() || (_hasTarget && _target.expired())) return;
    }

    const double linearRatio = _currentTime / _totalTime;
    // Mirroring the time before the curve makes a backward pass retrace the forward one: a quarter
    // of the way back has the ratio of three quarters forward.
    const double ratio = _curve(_isReversed ? 1.0 - linearRatio : linearRatio);
    apply(ratio);
    if (_onUpdate) _onUpdate();
    if (!_owner.isAlive() || (_hasTarget && _target.expired())) return;

    if (_currentTime >= _totalTime && !_isCancelled) {
        if (_repeatCount == 0 || _repeatCount > 1) {
            // A count of 3 becomes 2, then 1, and the third pass ends in the branch below.
            if (_repeatCount > 0) --_repeatCount;
            if (_reverse) _isReversed = !_isReversed;
            _currentTime = 0;
            // Called from a copy, so a callback that sets a new onComplete does not destroy the
            // function that is running.
            auto callback = _onComplete;
            if (callback) callback();
            // Each call plays at most one pass and carries the rest on; a cancel made by the
            // callback stops it at the check on entry.
            if (carried > 0) advanceTime(carried);
        } else if (_onComplete) {
            // Moved out so that it runs once and its captures are released when it returns.
            auto callback = std::move(_onComplete);
            _onComplete = nullptr;
            callback();
        }
    }
}

}  // namespace kit
