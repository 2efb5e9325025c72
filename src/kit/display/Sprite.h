#pragma once

#include <optional>

#include "kit/display/DisplayObjectContainer.h"

namespace kit {

// The everyday container; it can clip its children to a rectangle. Owned like any display object.
//
// The clip rectangle is given in the sprite's own space; drawing is cut to its axis-aligned bounds on the
// render target (a scissor), and touches outside it miss the children.
class Sprite : public DisplayObjectContainer {
public:
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rect) {
        if (rect != _clipRect) Redraw::mark();
        _clipRect = rect;
    }

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;

private:
    std::optional<Rectangle> _clipRect;
};

}  // namespace kit
