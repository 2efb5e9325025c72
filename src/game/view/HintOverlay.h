#pragma once

#include <memory>

#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Point.h"
#include "kit/display/Sprite.h"

namespace kit {
class Image;
class Quad;
class TouchEvent;
}  // namespace kit

namespace pelk {

// One solution move shown over the puzzle screen: a hollow circle on the move's palette colour, one on its cell
// and an arrow between them, appearing part by part. A touch that begins on the cell's circle sends "HntDoMove"
// (HintEvent) on the overlay; everything else of it lets touches through. Made and owned by the puzzle scene,
// which adds it on top; its tweens are cancelled by dispose.
class HintOverlay : public kit::Sprite {
public:
    static constexpr const char* LAYOUT = "HintOverlay";
    // From the overlay's making to the palette circle's fade-in, on top of the delay asked for.
    static constexpr double START_SECONDS = 0.8;

    // Both points in the coordinates of the container the overlay is added to: the palette point of the move's
    // colour and the centre of its cell.
    HintOverlay(const kit::Point& startPoint, const kit::Point& endPoint, double delaySeconds = 0);

    void dispose() override;

    // One leg at a right angle to the other, or a single straight leg when the second would be too short.
    bool isElbow() const { return _isElbow; }
    const std::shared_ptr<kit::Image>& palletCircle() const { return _palletCircle; }
    const std::shared_ptr<kit::Image>& gridCircle() const { return _gridCircle; }
    // The straight arrow's one leg, or the elbow's first.
    const std::shared_ptr<kit::Quad>& leg1() const { return _leg1; }
    // Null on a straight arrow.
    const std::shared_ptr<kit::Quad>& leg2() const { return _leg2; }
    const std::shared_ptr<kit::Image>& arrowHead() const { return _arrowHead; }

private:
    void onGridCircleTouch(kit::TouchEvent& event);

    void layOutElbow(bool isXFirst);
    void layOutStraight();
    // A bar of thickness b from `from`, length long in the direction (ux, uy) (none for a negative length: the
    // circles are too close for one), at zero length until it grows.
    std::shared_ptr<kit::Quad> makeLeg(const kit::Point& from, double ux, double uy, double length);
    // The head's tip lies h_a − 0.25 beyond the point it stands on.
    void standHead(const kit::Point& at, double rotation);

    void start(double delaySeconds);
    void growLeg1();
    void growLeg2();
    void showEnd();

    std::shared_ptr<kit::Image> _palletCircle;
    std::shared_ptr<kit::Image> _gridCircle;
    std::shared_ptr<kit::Quad> _leg1;
    std::shared_ptr<kit::Quad> _leg2;
    std::shared_ptr<kit::Image> _arrowHead;
    bool _isElbow = false;
    // Thickness b, palette circle w_p × h_p, grid circle w_g, head h_a, in layout units.
    double _thickness = 0;
    double _palletWidth = 0;
    double _palletHeight = 0;
    double _gridWidth = 0;
    double _headHeight = 0;
    kit::Point _palletCentre;
    kit::Point _gridCentre;
    // Growth seconds of leg 1 and leg 2; a straight leg takes their sum.
    double _t1 = 0;
    double _t2 = 0;

    // The palette circle's fade, then the grid circle's.
    kit::TweenHandle _tween1;
    // Leg 1's growth (the straight leg's).
    kit::TweenHandle _tween2;
    // Leg 2's growth.
    kit::TweenHandle _tween3;
    // The head's fade.
    kit::TweenHandle _tween4;
    EventMap eventMap;
};

}  // namespace pelk
