#pragma once

#include <memory>
#include <vector>

namespace kit {

class Touch;

// One touch followed along one axis by a scrolling control: it stays a tap for the control it began on until it
// has moved further than MINIMUM_DISTANCE, and from there it drags the content, measured from where it crossed
// the threshold so that the content does not jump by the threshold. Positions are in the control's own units.
class DragGesture {
public:
    // About 0.04 inch on a phone screen of 326 DPI.
    static constexpr double MINIMUM_DISTANCE = 13;

    bool isFollowing() const { return _touchId >= 0; }
    bool isDragging() const { return _isDragging; }

    // Follows a touch that began at `position` while the content stood at `scroll`; a tap until it moves.
    void follow(int touchId, double position, double scroll);
    // The followed touch among the given ones, or null.
    std::shared_ptr<Touch> findIn(const std::vector<std::shared_ptr<Touch>>& touches) const;
    // The followed touch moved: true at the move that turns it into a drag.
    bool moveTo(double position, double scroll);
    // Makes the followed touch a drag at once, measured from where it began.
    void startDrag() { _isDragging = true; }
    // Where the content stands while the touch drags it to `position`.
    double scrollFor(double position) const { return _startScroll - (position - _startPosition); }
    // Lets the touch go: true when it had been a drag.
    bool release();

private:
    int _touchId = -1;
    bool _isDragging = false;
    double _startPosition = 0;
    double _startScroll = 0;
};

}  // namespace kit
