#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"
#include "kit/ui/DragGesture.h"

namespace kit {

class Touch;
class TouchEvent;

// A panel that shows its children side by side, one page (the panel's width) each, and scrolls sideways between
// them: dragged, flung and snapped to pages. Owned like any display object; its children are the pages.
//
// Every scroll, dragged or asked for, raises "scrollStart" once and "scrollComplete" once when it has settled,
// even one of duration 0 or one to the page already shown: callers lock their input between the two. A scroll
// asked for while another runs takes it over, and the pair stays one. "scroll" comes at every change of position.
// A touch that moves less than the drag threshold (DragGesture) stays a tap for the child it began on. Only the
// pages that reach into the view are drawn.
class ScrollContainer : public Sprite {
public:
    static constexpr const char* SCROLL_START = "scrollStart";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";

    // Releasing faster than this, in units per second, turns the page in the direction of the fling.
    static constexpr double MINIMUM_PAGE_THROW_VELOCITY = 300;
    static constexpr double PAGE_THROW_SECONDS = 0.5;
    // How far beyond the first and last page a drag follows the finger, as a fraction of the distance.
    static constexpr double EDGE_ELASTICITY = 0.33;
    // The release velocity is measured over the drag's last moments.
    static constexpr double VELOCITY_WINDOW_SECONDS = 0.1;

    ScrollContainer(double width = 0, double height = 0);

    // The viewport; the page width is its width.
    void setSize(double width, double height);
    double viewWidth() const { return _viewWidth; }
    double viewHeight() const { return _viewHeight; }
    void setWidth(double value) override { setSize(value, _viewHeight); }
    void setHeight(double value) override { setSize(_viewWidth, value); }

    double horizontalScrollPosition() const { return _scrollX; }
    // Moves at once, without scroll events other than "scroll"; a running scroll is left to finish.
    void setHorizontalScrollPosition(double position);
    double maxHorizontalScrollPosition() const;
    // The page nearest the scroll position.
    int horizontalPageIndex() const;
    int horizontalPageCount() const { return numChildren(); }
    bool isScrolling() const { return _isScrolling; }

    // Scrolls to the page (clamped to the pages there are) over the seconds on the animation clock. With 0 the
    // position changes at once and "scrollComplete" follows at the clock's next advance. `verticalIndex` is kept
    // for callers that name both axes; this panel has one row.
    void scrollToPageIndex(int horizontalIndex, int verticalIndex = 0, double durationSeconds = 0);

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;
    void dispose() override;

private:
    void layoutPages();
    void onTouch(TouchEvent& event);
    void beginDrag(const std::shared_ptr<Touch>& touch);
    void endDrag();
    void beginScroll();
    void completeScroll();
    void stopMotion();
    void animateTo(double position, double durationSeconds);
    void setScrollPositionFromDrag(double position);
    void addSample(const Touch& touch);
    double releaseVelocity() const;

    double _viewWidth = 0;
    double _viewHeight = 0;
    double _scrollX = 0;
    bool _isScrolling = false;

    DragGesture _drag;
    int _dragStartPage = 0;
    // Recent (time, x) samples of the touch, for the release velocity.
    std::vector<std::pair<double, double>> _samples;

    TweenHandle _animation;
    DelayedCallHandle _pendingComplete;
};

}  // namespace kit
