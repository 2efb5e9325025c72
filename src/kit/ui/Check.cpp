/*
 * Turns touches and setter calls into a ticked, pressed and hovered state, and that state into one
 * texture. The state flags are the only input: skinName() names the look for them and
 * refreshSkin() finds the best texture for that name. Code that changes a flag or a texture must
 * therefore call refreshSkin() afterwards.
 */
#include "kit/ui/Check.h"

#include "kit/display/Image.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/render/Texture.h"
#include "kit/text/TextField.h"
#include "kit/ui/DesktopTheme.h"

namespace kit {

Check::Check(std::shared_ptr<Texture> up, std::shared_ptr<Texture> down, std::shared_ptr<Texture> hover,
             std::shared_ptr<Texture> selected)
    : _up(std::move(up)), _down(std::move(down)), _hover(std::move(hover)), _selected(std::move(selected)),
      _skin(std::make_shared<Image>(_up)) {
    addChild(_skin);
    addEventListener(TouchEvent::TOUCH, listen(this, &Check::onTouch));
}

Check::~Check() = default;

const char* Check::skinName() const {
    // A press outranks hovering, so a box that is both shows its pressed look.
    if (_isPressed) return _isSelected ? "selectedDown" : "down";
    if (_isSelected) return _isHovered ? "selectedHover" : "selected";
    if (_isHovered) return "hover";
    return "up";
}

void Check::setSelectedDownSkin(std::shared_ptr<Texture> texture) {
    _selectedDown = std::move(texture);
    refreshSkin();
}

void Check::setSelectedHoverSkin(std::shared_ptr<Texture> texture) {
    _selectedHover = std::move(texture);
    refreshSkin();
}

void Check::refreshSkin() {
    // A string_view compares characters; comparing the returned pointers with == would not be
    // reliable.
    const std::string_view name = skinName();
    std::shared_ptr<Texture> texture = _up;
    // Exact looks are tried before their fallbacks. A pressed, ticked box without _selectedDown
    // takes _down, and without that _up, even when _selected is set.
    if (name == "selectedDown" && _selectedDown) texture = _selectedDown;
    else if ((name == "down" || name == "selectedDown") && _down) texture = _down;
    else if (name == "selectedHover" && _selectedHover) texture = _selectedHover;
    else if ((name == "selected" || name == "selectedHover") && _selected) texture = _selected;
    else if (name == "hover" && _hover) texture = _hover;
    if (_skin->texture() != texture) {
        _skin->setTexture(texture);
        _skin->readjustSize();
    }
}

void Check::setSelected(bool selected) {
    if (_isSelected == selected) return;
    _isSelected = selected;
    refreshSkin();
    dispatchEventWith(Event::CHANGE);
}

void Check::setEnabled(bool enabled) {
    _isEnabled = enabled;
    // Dropping the press keeps a touch begun before disabling from toggling the box if it ends
    // after enabling again.
    if (!enabled) cancelPress();
    setAlpha(enabled ? 1 : 0.5);
}

void Check::setLabel(std::string_view text) {
    // Built once with the style of that moment; later calls change only the text. With an up
    // texture 14 wide and a padding of 6, the label starts at x 20.
    if (!_label) {
        const auto& look = DesktopTheme::style();
        const double gap = look.padding;
        _label = std::make_shared<TextField>(0, _up ? _up->height() : look.rowHeight, text, look.fontName,
                                             look.fontSize, look.textColour);
        _label->setHAlign(TextField::LEFT);
        _label->setAutoSize(TextField::AUTO_SIZE_HORIZONTAL);
        _label->setX((_up ? _up->width() : 0) + gap);
        addChild(_label);
    }
    _label->setText(text);
}

void Check::cancelPress() {
    _isPressed = false;
    _touchId = -1;
    refreshSkin();
}

void Check::onTouch(TouchEvent& event) {
    if (!_isEnabled) return;
    // A "change" listener may drop the last owner of the box; this reference keeps it alive until
    // the handler returns.
    const auto keep = weak_from_this().lock();
    if (_isPressed) {
        for (const auto& touch : event.getTouches(this, Touch::ENDED)) {
            if (touch->id() != _touchId) continue;
            // The press is cleared before setSelected() so that listeners find the box already
            // released.
            _isPressed = false;
            _touchId = -1;
            refreshSkin();
            setSelected(!_isSelected);
            return;
        }
        return;
    }
    if (auto began = event.getTouch(this, Touch::BEGAN)) {
        _isPressed = true;
        _touchId = began->id();
    } else if (event.getTouch(this, Touch::HOVER)) {
        _isHovered = true;
    } else if (!event.interactsWith(this)) {
        _isHovered = false;
    }
    refreshSkin();
}

}  // namespace kit
