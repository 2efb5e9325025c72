/*
 * Maps between window pixels and stage units through the viewport, and limits touches to the
 * stage's area.
 */
#include "kit/display/Stage.h"

#include <algorithm>

namespace kit {

Stage::Stage(double stageWidth, double stageHeight)
    : _stageWidth(stageWidth), _stageHeight(stageHeight), _viewport{0, 0, stageWidth, stageHeight} {}

// Leaves the viewport as it is, so the scale between units and pixels changes with the size.
void Stage::setStageSize(double width, double height) {
    if (width != _stageWidth || height != _stageHeight) Redraw::mark();
    _stageWidth = width;
    _stageHeight = height;
}

Rectangle Stage::fitViewport(double stageWidth, double stageHeight, double windowWidth, double windowHeight) {
    if (stageWidth <= 0 || stageHeight <= 0) return {0, 0, windowWidth, windowHeight};
    // The smaller ratio fits both sides: a 400 by 300 stage in a 1000 by 600 window scales by 2,
    // giving 800 by 600 at x 100.
    const double scale = std::min(windowWidth / stageWidth, windowHeight / stageHeight);
    const double width = stageWidth * scale;
    const double height = stageHeight * scale;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

Point Stage::windowToStage(const Point& windowPoint) const {
    if (_viewport.width <= 0 || _viewport.height <= 0) return windowPoint;
    // With that viewport, window x 500 becomes (500 - 100) * 400 / 800 = 200.
    return {(windowPoint.x - _viewport.x) * _stageWidth / _viewport.width,
            (windowPoint.y - _viewport.y) * _stageHeight / _viewport.height};
}

DisplayObject* Stage::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x > _stageWidth || localPoint.y > _stageHeight) {
        return nullptr;
    }
    DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint);
    return hit ? hit : this;
}

}  // namespace kit
