#pragma once

#include <cstdint>

#include "kit/display/DisplayObjectContainer.h"

namespace kit {

// The root of the GPU display list: a stage size in layout units, shown in a viewport of window pixels.
// Owned by the application (or a test); everything on it is its descendant.
//
// Events sent on the stage: "resize" (a ResizeEvent with the window size in pixels), "keyDown"/"keyUp"
// (KeyboardEvent), "activate" and "deactivate", and "enterFrame" once a frame before drawing.
class Stage : public DisplayObjectContainer {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";

    Stage(double stageWidth, double stageHeight);

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    void setStageSize(double width, double height);
    // Window pixels the stage is drawn into; by default the stage size at one pixel a unit.
    const Rectangle& viewport() const { return _viewport; }
    void setViewport(const Rectangle& viewport) {
        if (viewport != _viewport) Redraw::mark();
        _viewport = viewport;
    }
    // The stage rectangle fitted whole into the window (scaled uniformly, centred).
    static Rectangle fitViewport(double stageWidth, double stageHeight, double windowWidth, double windowHeight);
    // Window pixels to stage units through the viewport.
    Point windowToStage(const Point& windowPoint) const;
    std::uint32_t colour() const { return _colour; }
    void setColour(std::uint32_t colour) {
        if (colour != _colour) Redraw::mark();
        _colour = colour;
    }

    // Within the stage's area the stage itself answers when no child does.
    DisplayObject* hitTest(const Point& localPoint) override;

private:
    double _stageWidth;
    double _stageHeight;
    Rectangle _viewport;
    std::uint32_t _colour = 0;
};

}  // namespace kit
