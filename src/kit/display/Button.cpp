/*
 * Shows a button's look for its state and turns touches into presses and a triggered event. The
 * touch handler picks the state; setState stores it, or "disabled" while the button is disabled,
 * and refreshState then applies texture, scale and alpha. `_isPressed` and `_touchId` tie a press
 * to one touch until that touch ends, the press is cancelled or the button is enabled or disabled.
 */
#include "kit/display/Button.h"

#include "kit/display/Image.h"
#include "kit/display/Sprite.h"
#include "kit/input/TouchEvent.h"
#include "kit/text/TextField.h"

namespace kit {

Button::Button(std::shared_ptr<Texture> upState, std::string_view text, std::shared_ptr<Texture> downState,
               std::shared_ptr<Texture> overState)
    : _upState(std::move(upState)), _downState(std::move(downState)), _overState(std::move(overState)),
      _contents(std::make_shared<Sprite>()), _body(std::make_shared<Image>(_upState)) {
    _contents->addChild(_body);
    addChild(_contents);
    addEventListener(TouchEvent::TOUCH, listen(this, &Button::onTouch));
    if (!text.empty()) setText(text);
    // Needs no refresh: the button is still up, and this scale counts only while it is down.
    _scaleWhenDown = 0.9;
}

Button::~Button() = default;

const std::shared_ptr<Texture>& Button::textureFor(std::string_view state) const {
    if (state == STATE_DOWN && _downState) return _downState;
    if (state == STATE_OVER && _overState) return _overState;
    // Disabled has no texture of its own and takes the up texture, dimmed by its alpha.
    return _upState;
}

void Button::setState(std::string_view state) {
    _state = _isEnabled ? std::string(state) : std::string(STATE_DISABLED);
    refreshState();
}

void Button::refreshState() {
    _body->setTexture(textureFor(_state));
    _body->readjustSize();
    // The centre is reckoned from the up texture in every state, even while another texture is
    // shown.
    const double width = _upState ? _upState->width() : 0;
    const double height = _upState ? _upState->height() : 0;
    double scale = 1;
    double alpha = 1;
    if (_state == STATE_DOWN) {
        scale = _scaleWhenDown;
        alpha = _alphaWhenDown;
    } else if (_state == STATE_OVER) {
        scale = _scaleWhenOver;
    } else if (_state == STATE_DISABLED) {
        alpha = _alphaWhenDisabled;
    }
    // Scaled about the centre, so a pressed button shrinks in place.
    _contents->setScale(scale);
    // With a width of 100 and a scale of 0.9 the offset is 0.1 / 2 * 100 = 5, so the contents span
    // 5 to 95.
    _contents->setPosition((1 - scale) / 2 * width, (1 - scale) / 2 * height);
    _contents->setAlpha(alpha);
}

void Button::setEnabled(bool enabled) {
    if (_isEnabled == enabled) return;
    // Set before setState, which reads it: the other way round, enabling would store "disabled"
    // again.
    _isEnabled = enabled;
    _isPressed = false;
    setState(enabled ? STATE_UP : STATE_DISABLED);
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
    _upState = std::move(texture);
    refreshState();
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
    _downState = std::move(texture);
    refreshState();
}

void Button::setOverState(std::shared_ptr<Texture> texture) {
    _overState = std::move(texture);
    refreshState();
}

const std::string& Button::text() const {
    // Returned by reference, so the empty text must outlive the call.
    static const std::string none;
    return _textField ? _textField->text() : none;
}

void Button::setText(std::string_view text) { textField().setText(text); }

TextField& Button::textField() {
    if (!_textField) {
        const double width = _upState ? _upState->width() : 0;
        const double height = _upState ? _upState->height() : 0;
        // The size is taken once, when the label is made; setUpState does not change it.
        _textField = std::make_shared<TextField>(width, height);
        _textField->setTouchable(false);
        _contents->addChild(_textField);
    }
    return *_textField;
}

void Button::cancelPress() {
    if (!_isPressed) return;
    _isPressed = false;
    setState(STATE_UP);
}

void Button::trigger() { dispatchEventWith(Event::TRIGGERED, true); }

void Button::onTouch(TouchEvent& event) {
    if (!_isEnabled) return;
    // A handler of the triggered event may let go of the button's last owner; this share keeps it
    // alive until the method returns.
    const auto keep = weak_from_this().lock();
    if (_isPressed) {
        // Only the touch that pressed the button can trigger it.
        for (const auto& touch : event.getTouches(this, Touch::ENDED)) {
            if (touch->id() != _touchId) continue;
            // The press is cleared before triggering, so a handler finds the button up, and a
            // state it sets, such as disabled, is not overwritten afterwards.
            _isPressed = false;
            setState(STATE_UP);
            trigger();
            return;
        }
        // While one touch holds the button, others neither start a press nor change the look.
        return;
    }
    if (auto began = event.getTouch(this, Touch::BEGAN)) {
        _isPressed = true;
        _touchId = began->id();
        setState(STATE_DOWN);
    } else if (event.getTouch(this, Touch::HOVER)) {
        setState(STATE_OVER);
    } else if (!event.interactsWith(this) && _state == STATE_OVER) {
        // The pointer moved on to another object.
        setState(STATE_UP);
    }
}

}  // namespace kit
