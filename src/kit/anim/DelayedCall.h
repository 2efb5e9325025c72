#pragma once

#include <functional>

#include "kit/anim/Animatable.h"
#include "kit/util/Guard.h"

namespace kit {

// A call made once (or a number of times) after a delay on the animation clock. Owned by the juggler that runs
// it; keep the shared handle to cancel it. With a guard, it never calls into a destroyed owner.
class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> call, double delaySeconds, Guard owner = {});

    void advanceTime(double seconds) override;
    void cancel() { _isCancelled = true; }

    bool isComplete() const;
    bool isFinished() const override { return isComplete(); }
    bool isCancelled() const { return _isCancelled; }
    double totalTime() const { return _totalTime; }
    double currentTime() const { return _currentTime; }
    double remainingTime() const { return _totalTime - _currentTime; }
    // 1 calls once (the default), 0 repeats until cancelled.
    void setRepeatCount(int count) { _repeatCount = count; }
    int repeatCount() const { return _repeatCount; }

private:
    std::function<void()> _call;
    double _totalTime;
    double _currentTime = 0;
    int _repeatCount = 1;
    bool _isCancelled = false;
    Guard _owner;
};

}  // namespace kit
