/*
 * Draws a switch from two quads and flips it by touch. onTouch remembers the id of the touch that
 * began on it and, when that touch ends, calls setSelected, which repaints through refresh before
 * raising the change event. cancelPress forgets the touch, so its end changes nothing.
 */
#include "kit/ui/ToggleSwitch.h"

#include <algorithm>

#include "kit/display/Quad.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/ui/DesktopTheme.h"

namespace kit {

ToggleSwitch::ToggleSwitch(double width, double height)
    : _trackWidth(std::max(width, 2.0)), _trackHeight(std::max(height, 2.0)),
      _track(std::make_shared<Quad>(_trackWidth, _trackHeight)),
      _thumb(std::make_shared<Quad>(_trackHeight - 4, _trackHeight - 4)) {
    addChild(_track);
    addChild(_thumb);
    _thumb->setY(2);
    addEventListener(TouchEvent::TOUCH, listen(this, &ToggleSwitch::onTouch));
    refresh();
}

ToggleSwitch::~ToggleSwitch() = default;

double ToggleSwitch::thumbX() const { return _thumb->x(); }

void ToggleSwitch::setSelected(bool selected) {
    if (_isSelected == selected) return;
    _isSelected = selected;
    refresh();
    dispatchEventWith(Event::CHANGE);
}

void ToggleSwitch::cancelPress() { _touchId = -1; }

void ToggleSwitch::refresh() {
    const auto& look = DesktopTheme::style();
    _track->setColour(_isSelected ? look.accentColour : look.borderColour);
    _thumb->setColour(look.backgroundColour);
    // Both ends leave a margin of 2. At the default 50 by 24 the thumb is 20 wide and sits at x 2
    // when off and 50 - 20 - 2 = 28 when on.
    _thumb->setX(_isSelected ? _trackWidth - _thumb->width() - 2 : 2);
}

void ToggleSwitch::onTouch(TouchEvent& event) {
    // A change listener may drop the last owner of the switch; this reference keeps it alive until
    // the handler returns.
    const auto keep = weak_from_this().lock();
    if (_touchId < 0) {
        if (auto began = event.getTouch(this, Touch::BEGAN)) _touchId = began->id();
        return;
    }
    for (const auto& touch : event.getTouches(this, Touch::ENDED)) {
        if (touch->id() != _touchId) continue;
        _touchId = -1;
        setSelected(!_isSelected);
        return;
    }
}

}  // namespace kit
