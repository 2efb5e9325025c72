#include "game/view/StagePageInd.h"

#include <cmath>
#include <string>

#include "game/events/StagePageIndEvent.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/anim/Juggler.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Image.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"

namespace pelk {

StagePageInd::StagePageInd() {
    // The icons are pictures of their own, a draw call each; drawn once into one picture they cost one. The arrow
    // moves, so it stays outside.
    _container = std::make_shared<kit::CachedSprite>();
    addChild(_container);
    _arrow = std::make_shared<kit::Image>(Root::texture("menu_arrow"));
    _arrow->setY(ARROW_Y);
    _arrow->setPivotX(_arrow->texture() ? _arrow->texture()->width() / 2 : 0);
    _arrow->setScale(ARROW_SCALE);
    addChild(_arrow);
}

void StagePageInd::onTouchIcon(kit::TouchEvent& event) {
    const int index = indexOf(event.currentTarget());
    if (index < 0 || !event.getTouch(_icons[static_cast<std::size_t>(index)].get(), kit::Touch::BEGAN)) return;
    setSelected(index);
    // Last: a handler may dispose of the indicator.
    StagePageIndEvent change(StagePageIndEvent::CHANGE, index);
    dispatchEvent(change);
}

void StagePageInd::onTouchIconDisabled(kit::TouchEvent& event) {
    const int index = indexOf(event.currentTarget());
    if (index < 0 || !event.getTouch(_icons[static_cast<std::size_t>(index)].get(), kit::Touch::BEGAN)) return;
    StagePageIndEvent triggered(StagePageIndEvent::TRIGGERED, index);
    dispatchEvent(triggered);
}

void StagePageInd::addPageIcon(const std::shared_ptr<kit::DisplayObject>& icon) {
    addIcon(icon, kit::listen(this, &StagePageInd::onTouchIcon));
}

void StagePageInd::addPageIconDisabled(const std::shared_ptr<kit::DisplayObject>& icon) {
    addIcon(icon, kit::listen(this, &StagePageInd::onTouchIconDisabled));
}

void StagePageInd::addIcon(const std::shared_ptr<kit::DisplayObject>& icon, const kit::Listener& onTouch) {
    if (!icon) return;
    icon->setX(icon->x() + _currentX - icon->width() / 2);
    _currentX += _gap;
    _container->addChild(icon);
    _container->setX(-_currentX / 2);
    icon->setName(std::to_string(_icons.size()));
    _icons.push_back(icon);
    _eventMap.addMap(*icon, kit::TouchEvent::TOUCH, onTouch);
    placeArrow(0);
}

int StagePageInd::getSelected() const {
    // A scroll position divided by a panel not yet measured is not a number; no cast may see it.
    return std::isfinite(_currentSelected) ? static_cast<int>(std::trunc(_currentSelected)) : 0;
}

void StagePageInd::setSelected(double index, double animate) {
    if (index == _currentSelected) return;
    _currentSelected = index;
    placeArrow(animate);
}

void StagePageInd::placeArrow(double animateSeconds) {
    // A selection set while the arrow is still easing takes over from that ease.
    _arrowTween = {};
    const double x = _container->x() + _gap * (_currentSelected + 1);
    if (animateSeconds > 0) {
        auto tween = kit::Juggler::instance().tween(_arrow, animateSeconds, {{"x", x}}, kit::Transitions::EASE_IN_OUT);
        tween->setOwner(guard());
        _arrowTween = tween;
    } else {
        _arrow->setX(x);
    }
}

int StagePageInd::indexOf(const kit::EventDispatcher* icon) const {
    for (std::size_t index = 0; index < _icons.size(); ++index) {
        if (static_cast<const kit::EventDispatcher*>(_icons[index].get()) == icon) return static_cast<int>(index);
    }
    return -1;
}

void StagePageInd::dispose() {
    _arrowTween = {};
    _eventMap.removeAllMappedEvents();
    for (const auto& icon : _icons) {
        icon->removeEventListeners();
        icon->dispose();
    }
    kit::Sprite::dispose();
}

}  // namespace pelk
