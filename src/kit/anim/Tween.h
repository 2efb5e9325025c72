#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/anim/Animatable.h"
#include "kit/anim/PropertyTarget.h"
#include "kit/anim/Transitions.h"
#include "kit/util/Guard.h"

namespace kit {

// Animates numeric properties from their values at the tween's start to end values. A tween holds its target
// weakly: once the target is gone it ends without calling back, and so it does once its owner's guard expires.
// Setter channels drive a function instead and stop with their guard.
class Tween : public Animatable {
public:
    Tween(std::weak_ptr<PropertyTarget> target, double durationSeconds, std::string_view transition = Transitions::LINEAR);
    // A tween with no target, for setter channels only.
    explicit Tween(double durationSeconds, std::string_view transition = Transitions::LINEAR);

    // Animates a named property of the target to the value. A name the target lacks is logged at the start and
    // skipped.
    Tween& animate(std::string name, double endValue);
    // Animates a setter from a start value to an end value; skipped once the guard expires.
    Tween& animateWith(std::function<void(double)> setter, double startValue, double endValue, Guard owner = {});

    // Ends the tween without calling back once the owner is gone, as a delayed call's guard does.
    Tween& setOwner(Guard owner);
    Tween& setDelay(double seconds);
    // 1 runs once (the default), 0 repeats for ever.
    Tween& setRepeatCount(int count);
    // On repeat, run backwards every second time.
    Tween& setReverse(bool reverse);
    Tween& setTransition(std::string_view transition);
    Tween& onStart(std::function<void()> callback);
    Tween& onUpdate(std::function<void()> callback);
    Tween& onComplete(std::function<void()> callback);

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isComplete(); }
    bool isComplete() const;
    void cancel() { _isCancelled = true; }

    bool isTargeting(const PropertyTarget* target) const;
    double totalTime() const { return _totalTime; }
    double currentTime() const { return _currentTime; }
    double delay() const { return _delay; }
    double progress() const;

private:
    struct Channel {
        std::string name;
        std::function<void(double)> setter;
        Guard owner;
        double startValue = 0;
        double endValue = 0;
        bool isValid = true;
    };

    void startChannels();
    void apply(double ratio);

    std::weak_ptr<PropertyTarget> _target;
    const PropertyTarget* _targetIdentity = nullptr;
    bool _hasTarget = false;
    Guard _owner;
    std::vector<Channel> _channels;
    double _totalTime;
    double _currentTime = 0;
    double _delay = 0;
    int _repeatCount = 1;
    bool _isReversed = false;
    bool _reverse = false;
    bool _isStarted = false;
    bool _isCancelled = false;
    Transitions::Curve _curve;
    std::function<void()> _onStart;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
};

}  // namespace kit
