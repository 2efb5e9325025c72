#include "kit/ui/VerticalScrollContainer.h"

#include <algorithm>

#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/ui/Pressable.h"

namespace kit {

VerticalScrollContainer::VerticalScrollContainer(double width, double height, double gap) : _gap(std::max(0.0, gap)) {
    setSize(width, height);
    addEventListener(TouchEvent::TOUCH, listen(this, &VerticalScrollContainer::onTouch));
    addEventListener(Event::ADDED, listen(this, &VerticalScrollContainer::onAdded));
}

void VerticalScrollContainer::setSize(double width, double height) {
    _viewWidth = std::max(0.0, width);
    _viewHeight = std::max(0.0, height);
    setClipRect(Rectangle{0, 0, _viewWidth, _viewHeight});
    layoutChildren();
}

void VerticalScrollContainer::setGap(double gap) {
    _gap = std::max(0.0, gap);
    layoutChildren();
}

double VerticalScrollContainer::contentHeight() const {
    double height = 0;
    for (const auto& child : children()) height += child->height();
    return height + _gap * std::max(0, numChildren() - 1);
}

double VerticalScrollContainer::maxVerticalScrollPosition() const {
    return std::max(0.0, contentHeight() - _viewHeight);
}

void VerticalScrollContainer::setVerticalScrollPosition(double position) {
    position = std::clamp(position, 0.0, maxVerticalScrollPosition());
    if (position == _scrollY) return;
    _scrollY = position;
    layoutChildren();
    dispatchEventWith(SCROLL);
}

void VerticalScrollContainer::layoutChildren() {
    // Content that shrank leaves no empty space scrolled into view.
    _scrollY = std::clamp(_scrollY, 0.0, maxVerticalScrollPosition());
    double y = -_scrollY;
    for (const auto& child : children()) {
        child->setY(y);
        y += child->height() + _gap;
    }
}

void VerticalScrollContainer::render(Painter& painter, double parentAlpha) {
    layoutChildren();
    Sprite::render(painter, parentAlpha);
}

Rectangle VerticalScrollContainer::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(Rectangle{0, 0, _viewWidth, _viewHeight});
}

DisplayObject* VerticalScrollContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (!Rectangle{0, 0, _viewWidth, _viewHeight}.contains(localPoint)) return nullptr;
    layoutChildren();
    // The column answers between and below its controls, so that a drag can begin anywhere on it.
    DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint);
    return hit != nullptr ? hit : this;
}

void VerticalScrollContainer::onAdded(Event& event) {
    // Placed at once, so that whoever adds a control can read where it stands before the next frame.
    if (event.target() != this) layoutChildren();
}

void VerticalScrollContainer::onTouch(TouchEvent& event) {
    const auto keep = weak_from_this().lock();
    if (!_drag.isFollowing()) {
        if (auto began = event.getTouch(this, Touch::BEGAN)) _drag.follow(began->id(), began->getLocation(this).y, _scrollY);
        return;
    }
    const auto touch = _drag.findIn(event.touches());
    if (!touch) return;
    const double y = touch->getLocation(this).y;
    if (touch->phase() == Touch::MOVED) {
        if (_drag.moveTo(y, _scrollY)) {
            Pressable::cancelPressesUnder(*touch, this);
            // From now on the touch reports to the column, so the control it began on never sees it end.
            touch->setTarget(shared_from_this());
        }
        if (_drag.isDragging()) setVerticalScrollPosition(_drag.scrollFor(y));
    } else if (touch->phase() == Touch::ENDED) {
        _drag.release();
    }
}

}  // namespace kit
