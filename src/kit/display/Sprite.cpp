/*
 * Applies an optional clip rectangle to the container's drawing, measuring and hit testing;
 * without one, all three fall through to the container.
 */
#include "kit/display/Sprite.h"

#include "kit/render/Painter.h"

namespace kit {

void Sprite::render(Painter& painter, double parentAlpha) {
    if (!_clipRect) {
        DisplayObjectContainer::render(painter, parentAlpha);
        return;
    }
    // The push and pop bracket the children, so that the clip ends with this sprite and doesn't
    // cut what is drawn next.
    painter.pushState();
    painter.setClipRect(painter.state().modelView.transformBounds(*_clipRect));
    DisplayObjectContainer::render(painter, parentAlpha);
    painter.popState();
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    const Rectangle bounds = DisplayObjectContainer::getBounds(targetSpace);
    if (!_clipRect) return bounds;
    // Both rectangles are in the target space before they are cut.
    return bounds.intersection(getTransformationMatrix(targetSpace).transformBounds(*_clipRect));
}

DisplayObject* Sprite::hitTest(const Point& localPoint) {
    if (_clipRect && !_clipRect->contains(localPoint)) return nullptr;
    return DisplayObjectContainer::hitTest(localPoint);
}

}  // namespace kit
