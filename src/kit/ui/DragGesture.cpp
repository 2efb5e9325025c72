#include "kit/ui/DragGesture.h"

#include <cmath>

#include "kit/input/Touch.h"

namespace kit {

void DragGesture::follow(int touchId, double position, double scroll) {
    _touchId = touchId;
    _isDragging = false;
    _startPosition = position;
    _startScroll = scroll;
}

std::shared_ptr<Touch> DragGesture::findIn(const std::vector<std::shared_ptr<Touch>>& touches) const {
    if (_touchId < 0) return nullptr;
    for (const auto& touch : touches) {
        if (touch->id() == _touchId) return touch;
    }
    return nullptr;
}

bool DragGesture::moveTo(double position, double scroll) {
    if (_isDragging || std::abs(position - _startPosition) <= MINIMUM_DISTANCE) return false;
    _isDragging = true;
    // From the threshold's edge, not from this move: a coarse first step still moves the content by all it went
    // past the threshold.
    _startPosition += position > _startPosition ? MINIMUM_DISTANCE : -MINIMUM_DISTANCE;
    _startScroll = scroll;
    return true;
}

bool DragGesture::release() {
    const bool wasDragging = _isDragging;
    _touchId = -1;
    _isDragging = false;
    return wasDragging;
}

}  // namespace kit
