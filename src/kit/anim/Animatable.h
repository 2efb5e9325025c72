#pragma once

namespace kit {

// Anything the animation clock advances once per frame.
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // A finished object is dropped by the juggler after the advance in which it finished.
    virtual bool isFinished() const { return false; }
};

}  // namespace kit
