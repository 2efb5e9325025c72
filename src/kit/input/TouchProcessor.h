#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/input/Touch.h"

namespace kit {

class DisplayObject;
class Stage;

// Turns raw finger and mouse input (in stage units) into touch events on the display list: a touch's target
// is the topmost touchable object under it when it begins (or hovers), and stays so until the touch ends.
// Owned by the application (or a test), with the stage it serves.
//
// Each input is one step: it is dispatched at once, to its touch's target and, for a hover that moved to
// another object, to the object it left, so that buttons can drop their "over" look.
class TouchProcessor {
public:
    // The mouse is this finger.
    static constexpr int MOUSE_ID = 0;
    // Two taps closer than this in time and distance count as a double tap.
    static constexpr double MULTI_TAP_SECONDS = 0.3;
    static constexpr double MULTI_TAP_DISTANCE = 25;

    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    // Phases: began, moved, ended or hover. A began for a finger already down is taken as a move.
    void enqueue(int id, const std::string& phase, double stageX, double stageY);
    // Mouse input in stage units: the button state decides the phase (hover while no button is down).
    void mouseMoved(double stageX, double stageY);
    void mouseButton(bool isDown, double stageX, double stageY);
    // The processor's clock, for timestamps and tap counting.
    void advanceTime(double seconds) { _elapsed += seconds; }
    // Ends every touch (the window lost focus, the app went to the background).
    void cancelTouches();
    int numCurrentTouches() const { return static_cast<int>(_touches.size()); }

private:
    std::shared_ptr<Touch> findTouch(int id) const;
    void dispatch(const std::shared_ptr<Touch>& changed, const std::shared_ptr<DisplayObject>& previousTarget);
    std::shared_ptr<DisplayObject> hitTest(double stageX, double stageY) const;

    Stage& _stage;
    std::vector<std::shared_ptr<Touch>> _touches;
    bool _isMouseDown = false;
    double _elapsed = 0;
    double _lastTapTime = -1;
    double _lastTapX = 0;
    double _lastTapY = 0;
    int _lastTapCount = 0;
};

}  // namespace kit
