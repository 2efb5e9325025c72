#pragma once

#include "kit/display/Sprite.h"
#include "kit/ui/DragGesture.h"

namespace kit {

class TouchEvent;

// A column of arbitrary controls: its children are stacked top to bottom in child order, a gap apart, inside a
// viewport that the player scrolls by dragging up and down. A touch that moves less than the drag threshold
// (DragGesture) stays a tap for the control it began on; a longer one becomes a drag, takes the touch from that control and
// cancels its press, so it neither acts nor stays pressed. Owned like any display object; it owns its children.
class VerticalScrollContainer : public Sprite {
public:
    static constexpr const char* SCROLL = "scroll";

    VerticalScrollContainer(double width = 0, double height = 0, double gap = 0);

    void setSize(double width, double height);
    double viewWidth() const { return _viewWidth; }
    double viewHeight() const { return _viewHeight; }
    void setWidth(double value) override { setSize(value, _viewHeight); }
    void setHeight(double value) override { setSize(_viewWidth, value); }
    double gap() const { return _gap; }
    void setGap(double gap);

    // The children's heights and the gaps between them.
    double contentHeight() const;
    double verticalScrollPosition() const { return _scrollY; }
    double maxVerticalScrollPosition() const;
    // Clamped to 0 .. maxVerticalScrollPosition(); "scroll" follows every change.
    void setVerticalScrollPosition(double position);
    bool isDragging() const { return _drag.isDragging(); }

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;

private:
    // Places the children for the current scroll: on every addition, and before each draw and touch, since
    // children may have been removed or resized meanwhile.
    void layoutChildren();
    void onAdded(Event& event);
    void onTouch(TouchEvent& event);

    double _viewWidth = 0;
    double _viewHeight = 0;
    double _gap = 0;
    double _scrollY = 0;

    DragGesture _drag;
};

}  // namespace kit
