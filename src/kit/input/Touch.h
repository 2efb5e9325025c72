#pragma once

#include <memory>
#include <string>

#include "kit/display/Point.h"

namespace kit {

class DisplayObject;

// One finger (or the mouse) on the stage: where it is, where it was, its phase and the object it began on.
// Owned by the touch processor; events hand out shared copies that stay valid after the touch ends.
class Touch {
public:
    static constexpr const char* BEGAN = "began";
    static constexpr const char* MOVED = "moved";
    static constexpr const char* STATIONARY = "stationary";
    static constexpr const char* ENDED = "ended";
    static constexpr const char* HOVER = "hover";

    explicit Touch(int id) : _id(id) {}

    int id() const { return _id; }
    const std::string& phase() const { return _phase; }
    double globalX() const { return _globalX; }
    double globalY() const { return _globalY; }
    double previousGlobalX() const { return _previousGlobalX; }
    double previousGlobalY() const { return _previousGlobalY; }
    // Seconds on the processor's clock.
    double timestamp() const { return _timestamp; }
    int tapCount() const { return _tapCount; }
    // The object the touch began on (for a hover, the one under it); null once that object is gone.
    DisplayObject* target() const;

    // The position in the space of the object (null: the stage's).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // Whether the target is the object or one of its descendants.
    bool isTouching(const DisplayObject* object) const;

    void setPhase(std::string phase) { _phase = std::move(phase); }
    void setPosition(double x, double y);
    void setTimestamp(double seconds) { _timestamp = seconds; }
    void setTapCount(int count) { _tapCount = count; }
    void setTarget(const std::shared_ptr<DisplayObject>& target) { _target = target; }

private:
    int _id;
    std::string _phase = HOVER;
    double _globalX = 0;
    double _globalY = 0;
    double _previousGlobalX = 0;
    double _previousGlobalY = 0;
    double _timestamp = 0;
    int _tapCount = 0;
    std::weak_ptr<DisplayObject> _target;
};

}  // namespace kit
