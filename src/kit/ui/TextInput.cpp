/*
 * Keeps a text box whose focus is one weak reference shared by the whole program, so the static
 * functions find the current input without being told which. Typed text and Backspace each build a
 * new string from the focused input's text and pass it to edit, which stores it, redraws and then
 * raises the change event. While an input on a stage has the focus it listens there for key
 * presses. Enter, a lost stage, disposal, a ban on editing or another input taking over all end in
 * clearFocus, which undoes what setFocus did.
 */
#include "kit/ui/TextInput.h"

#include <SDL.h>

#include <algorithm>

#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/text/TextField.h"
#include "kit/ui/DesktopTheme.h"

namespace kit {

namespace {

std::weak_ptr<DisplayObject>& focusHolder() {
    static std::weak_ptr<DisplayObject> holder;
    return holder;
}

// The stage the focused input listens on for keys, kept to take the listener off again.
std::weak_ptr<DisplayObject>& keyStage() {
    static std::weak_ptr<DisplayObject> stage;
    return stage;
}

// Removes the last UTF-8 character.
void popCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have the form 10xxxxxx, so the loop runs on until it has removed a
        // lead byte. For "é" (C3 A9) it drops A9, goes on, drops C3 and stops.
        if ((byte & 0xC0) != 0x80) break;
    }
}

}  // namespace

TextInput::TextInput(double width, double height)
    : _width(std::max(width, 1.0)), _height(std::max(height, 1.0)),
      _background(std::make_shared<Quad>(_width, _height, DesktopTheme::style().backgroundColour)),
      _caret(std::make_shared<Quad>(1, std::max(1.0, _height - 8), DesktopTheme::style().textColour)) {
    const auto& look = DesktopTheme::style();
    _field = std::make_shared<TextField>(_width - 2 * look.padding, _height, "", look.fontName, look.fontSize,
                                         look.textColour);
    _field->setHAlign(TextField::LEFT);
    _field->setX(look.padding);
    _field->setTouchable(false);
    // With a height 8 less than the box, this leaves 4 units above and below: in a box 30 high the
    // caret runs from 4 to 26.
    _caret->setY(4);
    _caret->setVisible(false);
    _caret->setTouchable(false);
    addChild(_background);
    addChild(_field);
    addChild(_caret);
    setClipRect(Rectangle{0, 0, _width, _height});
    addEventListener(TouchEvent::TOUCH, listen(this, &TextInput::onTouch));
    addEventListener(Event::REMOVED_FROM_STAGE, listen(this, &TextInput::onRemovedFromStage));
}

TextInput::~TextInput() {
    // Once the last shared_ptr is gone the weak reference has expired, so the second test is the
    // one that catches an input destroyed with the focus.
    if (focusHolder().lock().get() == this || focusHolder().expired()) {
        if (auto stage = keyStage().lock()) stage->removeEventListener(KeyboardEvent::KEY_DOWN, listen(this, &TextInput::onKeyDown));
    }
}

void TextInput::setText(std::string_view text) { edit(std::string(text)); }

// Together with the check in setFocus this keeps the focused input editable, which is why
// deliverText and deliverKey don't test for it.
void TextInput::setEditable(bool editable) {
    _isEditable = editable;
    if (!editable) clearFocus();
}

bool TextInput::hasFocus() const { return focused() == this; }

TextInput* TextInput::focused() { return dynamic_cast<TextInput*>(focusHolder().lock().get()); }

void TextInput::setFocus() {
    if (hasFocus() || !_isEditable) return;
    // Must come before the holder is overwritten: clearFocus does nothing for an input that no
    // longer has the focus, and the old key listener would stay on.
    if (TextInput* previous = focused()) previous->clearFocus();
    focusHolder() = weak_from_this();
    if (Stage* stage = this->stage()) {
        stage->addEventListener(KeyboardEvent::KEY_DOWN, listen(this, &TextInput::onKeyDown));
        keyStage() = stage->weak_from_this();
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
    refresh();
}

void TextInput::clearFocus() {
    if (!hasFocus()) return;
    // Emptied first, so that refresh below sees no focus and hides the caret.
    focusHolder().reset();
    if (auto stage = keyStage().lock()) stage->removeEventListener(KeyboardEvent::KEY_DOWN, listen(this, &TextInput::onKeyDown));
    keyStage().reset();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
    refresh();
}

bool TextInput::deliverText(std::string_view utf8) {
    TextInput* input = focused();
    if (input == nullptr) return false;
    std::string text = input->_text;
    for (char c : utf8) {
        if (c != '\n' && c != '\r') text.push_back(c);
    }
    input->edit(std::move(text));
    return true;
}

bool TextInput::deliverKey(std::uint32_t keyCode) {
    TextInput* input = focused();
    if (input == nullptr) return false;
    if (keyCode == KeyboardEvent::BACKSPACE) {
        std::string text = input->_text;
        popCharacter(text);
        input->edit(std::move(text));
        return true;
    }
    if (keyCode == KeyboardEvent::ENTER) {
        input->clearFocus();
        return true;
    }
    return false;
}

bool TextInput::takesKey(std::uint32_t keyCode) {
    if (focused() == nullptr) return false;
    return keyCode == KeyboardEvent::BACKSPACE || keyCode == KeyboardEvent::ENTER ||
           (keyCode >= KeyboardEvent::SPACE && keyCode < 127);
}

void TextInput::edit(std::string text) {
    // Backspace on an empty text ends here, without a change event.
    if (text == _text) return;
    _text = std::move(text);
    refresh();
    dispatchEventWith(Event::CHANGE);
}

void TextInput::refresh() {
    _field->setText(_text);
    const bool isFocused = hasFocus();
    _background->setColour(isFocused ? 0xFFFFFF : DesktopTheme::style().backgroundColour);
    _caret->setVisible(isFocused);
    if (isFocused) {
        const Rectangle covered = _field->textBounds();
        // Text reaching to 40 in a field at x 6 puts the caret at 47; in a box 100 wide it never
        // goes beyond 98, however long the text.
        _caret->setX(std::min(_width - 2, _field->x() + (_text.empty() ? 0 : covered.right()) + 1));
    }
}

Rectangle TextInput::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(Rectangle{0, 0, _width, _height});
}

DisplayObject* TextInput::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    return Rectangle{0, 0, _width, _height}.contains(localPoint) ? this : nullptr;
}

void TextInput::dispose() {
    clearFocus();
    Sprite::dispose();
}

void TextInput::onTouch(TouchEvent& event) {
    // -1 means no touch is being followed; until the followed one ends, other fingers are ignored.
    if (_touchId < 0) {
        if (auto began = event.getTouch(this, Touch::BEGAN)) _touchId = began->id();
        return;
    }
    for (const auto& touch : event.getTouches(this, Touch::ENDED)) {
        if (touch->id() != _touchId) continue;
        _touchId = -1;
        setFocus();
        return;
    }
}

void TextInput::onKeyDown(KeyboardEvent& event) {
    if (!hasFocus() || !takesKey(event.keyCode)) return;
    // The result is not needed: a character key gives false here, yet is still consumed.
    deliverKey(event.keyCode);
    event.preventDefault();
}

void TextInput::onRemovedFromStage() { clearFocus(); }

}  // namespace kit
