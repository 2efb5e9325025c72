/*
 * Answers where a touch is, where it was and which object it belongs to. setPosition moves the
 * current point into the previous one, and the location methods convert either point when asked.
 * The target is held weakly, so a touch does not keep its object alive.
 */
#include "kit/input/Touch.h"

#include "kit/display/DisplayObjectContainer.h"

namespace kit {

DisplayObject* Touch::target() const { return _target.lock().get(); }

void Touch::setPosition(double x, double y) {
    _previousGlobalX = _globalX;
    _previousGlobalY = _globalY;
    _globalX = x;
    _globalY = y;
}

Point Touch::getLocation(const DisplayObject* space) const {
    const Point global{_globalX, _globalY};
    return space ? space->globalToLocal(global) : global;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    const Point global{_previousGlobalX, _previousGlobalY};
    return space ? space->globalToLocal(global) : global;
}

// Both points are converted by the same object as it stands now, so this is the finger's movement
// alone, without any movement of the object between the two inputs.
Point Touch::getMovement(const DisplayObject* space) const { return getLocation(space) - getPreviousLocation(space); }

bool Touch::isTouching(const DisplayObject* object) const {
    const auto target = _target.lock();
    for (const DisplayObject* node = target.get(); node; node = node->parent()) {
        if (node == object) return true;
    }
    return false;
}

}  // namespace kit
