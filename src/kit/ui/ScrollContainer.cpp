#include "kit/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "kit/anim/DelayedCall.h"
#include "kit/anim/Juggler.h"
#include "kit/anim/Transitions.h"
#include "kit/anim/Tween.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/render/Painter.h"
#include "kit/ui/Pressable.h"

namespace kit {

namespace {
constexpr const char* SCROLL_POSITION_PROPERTY = "horizontalScrollPosition";
// A delayed call of no delay never fires; this one fires at the clock's next step of any length.
constexpr double NEXT_STEP_SECONDS = 1e-9;
}  // namespace

ScrollContainer::ScrollContainer(double width, double height) {
    setSize(width, height);
    addEventListener(TouchEvent::TOUCH, listen(this, &ScrollContainer::onTouch));
}

void ScrollContainer::setSize(double width, double height) {
    _viewWidth = std::max(0.0, width);
    _viewHeight = std::max(0.0, height);
    setClipRect(Rectangle{0, 0, _viewWidth, _viewHeight});
    layoutPages();
}

double ScrollContainer::maxHorizontalScrollPosition() const {
    return std::max(0, numChildren() - 1) * _viewWidth;
}

int ScrollContainer::horizontalPageIndex() const {
    if (_viewWidth <= 0 || numChildren() == 0) return 0;
    const int index = static_cast<int>(std::lround(_scrollX / _viewWidth));
    return std::clamp(index, 0, numChildren() - 1);
}

void ScrollContainer::setHorizontalScrollPosition(double position) {
    if (position == _scrollX) return;
    _scrollX = position;
    layoutPages();
    dispatchEventWith(SCROLL);
}

void ScrollContainer::scrollToPageIndex(int horizontalIndex, int /*verticalIndex*/, double durationSeconds) {
    const int last = std::max(0, numChildren() - 1);
    const double target = std::clamp(horizontalIndex, 0, last) * _viewWidth;
    // An ordered scroll overrides the finger: the drag is let go.
    _drag.release();
    beginScroll();
    animateTo(target, durationSeconds);
}

void ScrollContainer::layoutPages() {
    const auto& pages = children();
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->setX(static_cast<double>(i) * _viewWidth - _scrollX);
}

void ScrollContainer::render(Painter& painter, double parentAlpha) {
    layoutPages();
    const Rectangle view{0, 0, _viewWidth, _viewHeight};
    painter.pushState();
    painter.setClipRect(painter.state().modelView.transformBounds(view));
    const double alpha = parentAlpha * this->alpha();
    // A page wholly outside the view is clipped away entirely, but would still cost its draw calls (a page at
    // rest keeps its neighbour shown for the next scroll).
    for (std::size_t i = 0; i < children().size(); ++i) {
        const auto page = children()[i];
        if (page->getBounds(this).intersection(view).isEmpty()) continue;
        painter.renderChild(*page, alpha);
    }
    painter.popState();
}

Rectangle ScrollContainer::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(Rectangle{0, 0, _viewWidth, _viewHeight});
}

DisplayObject* ScrollContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (!Rectangle{0, 0, _viewWidth, _viewHeight}.contains(localPoint)) return nullptr;
    layoutPages();
    // The panel answers where no page does, so that a drag can begin anywhere on it.
    DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint);
    return hit != nullptr ? hit : this;
}

std::optional<double> ScrollContainer::getProperty(std::string_view name) const {
    if (name == SCROLL_POSITION_PROPERTY) return _scrollX;
    return Sprite::getProperty(name);
}

bool ScrollContainer::setProperty(std::string_view name, double value) {
    if (name == SCROLL_POSITION_PROPERTY) {
        setHorizontalScrollPosition(value);
        return true;
    }
    return Sprite::setProperty(name, value);
}

void ScrollContainer::dispose() {
    stopMotion();
    Sprite::dispose();
}

void ScrollContainer::onTouch(TouchEvent& event) {
    const auto keep = weak_from_this().lock();
    if (!_drag.isFollowing()) {
        auto began = event.getTouch(this, Touch::BEGAN);
        if (!began) return;
        _drag.follow(began->id(), began->getLocation(this).x, _scrollX);
        _samples.clear();
        addSample(*began);
        // A touch on a panel still in motion catches it: the touch is the panel's, not a tap for a page.
        if (_animation || _pendingComplete) {
            stopMotion();
            _drag.startDrag();
            beginDrag(began);
        }
        return;
    }

    const auto touch = _drag.findIn(event.touches());
    if (!touch || touch->phase() == Touch::STATIONARY || touch->phase() == Touch::HOVER) return;

    const double x = touch->getLocation(this).x;
    addSample(*touch);
    // The panel goes where the touch is, the end included: a drag in a few coarse steps lands as a smooth one.
    if (touch->phase() == Touch::MOVED || touch->phase() == Touch::ENDED) {
        if (_drag.moveTo(x, _scrollX)) beginDrag(touch);
        if (_drag.isDragging()) setScrollPositionFromDrag(_drag.scrollFor(x));
    }
    if (touch->phase() == Touch::ENDED && _drag.release()) endDrag();
}

void ScrollContainer::beginDrag(const std::shared_ptr<Touch>& touch) {
    _dragStartPage = horizontalPageIndex();
    Pressable::cancelPressesUnder(*touch, this);
    // From now on the touch reports to the panel, so the page it began on never sees it end.
    touch->setTarget(shared_from_this());
    _pendingComplete = {};
    beginScroll();
}

void ScrollContainer::endDrag() {
    const int last = std::max(0, numChildren() - 1);
    int target = 0;
    if (_viewWidth > 0) {
        const double page = _scrollX / _viewWidth;
        const double velocity = releaseVelocity();
        if (std::abs(velocity) >= MINIMUM_PAGE_THROW_VELOCITY) {
            // A finger flung to the left turns to the next page.
            target = velocity < 0 ? static_cast<int>(std::floor(page)) + 1 : static_cast<int>(std::ceil(page)) - 1;
        } else {
            target = static_cast<int>(std::lround(page));
        }
    }
    animateTo(std::clamp(target, 0, last) * _viewWidth, PAGE_THROW_SECONDS);
}

void ScrollContainer::addSample(const Touch& touch) {
    const double time = touch.timestamp();
    _samples.emplace_back(time, touch.getLocation(this).x);
    // One sample older than the window is kept, so that a last step longer than the window still counts.
    while (_samples.size() > 2 && _samples[1].first < time - VELOCITY_WINDOW_SECONDS) _samples.erase(_samples.begin());
}

double ScrollContainer::releaseVelocity() const {
    if (_samples.size() < 2) return 0;
    const auto& last = _samples.back();
    // The oldest sample inside the window; a touch that ends where it last moved would otherwise read as still.
    std::size_t first = _samples.size() - 2;
    while (first > 0 && _samples[first - 1].first >= last.first - VELOCITY_WINDOW_SECONDS) --first;
    const double elapsed = last.first - _samples[first].first;
    return elapsed > 0 ? (last.second - _samples[first].second) / elapsed : 0;
}

void ScrollContainer::setScrollPositionFromDrag(double position) {
    const double max = maxHorizontalScrollPosition();
    if (position < 0) position *= EDGE_ELASTICITY;
    else if (position > max) position = max + (position - max) * EDGE_ELASTICITY;
    setHorizontalScrollPosition(position);
}

void ScrollContainer::beginScroll() {
    if (_isScrolling) return;
    _isScrolling = true;
    dispatchEventWith(SCROLL_START);
}

void ScrollContainer::completeScroll() {
    _pendingComplete = {};
    if (!_isScrolling) return;
    _isScrolling = false;
    dispatchEventWith(SCROLL_COMPLETE);
}

void ScrollContainer::stopMotion() {
    _animation = {};
    _pendingComplete = {};
}

void ScrollContainer::animateTo(double position, double durationSeconds) {
    stopMotion();
    if (durationSeconds <= 0 || position == _scrollX) {
        setHorizontalScrollPosition(position);
        // Completed on the clock's next step, never inside the call that asked for it, so the caller can still
        // lock its input after asking and have it unlocked by the completion.
        _pendingComplete = Juggler::instance().delayCall([this] { completeScroll(); }, NEXT_STEP_SECONDS, guard());
        return;
    }
    auto animation = std::make_shared<Tween>(durationSeconds, Transitions::EASE_OUT);
    animation->setOwner(guard())
        .animateWith([this](double value) { setHorizontalScrollPosition(value); }, _scrollX, position)
        .onComplete([this] {
            _animation = {};
            completeScroll();
        });
    Juggler::instance().adopt(animation);
    _animation = animation;
}

}  // namespace kit
