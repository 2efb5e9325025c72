#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/display/Sprite.h"

namespace kit {

class KeyboardEvent;
class Quad;
class TextField;
class TouchEvent;

// One line of editable text in the desktop look. A tap gives it the keyboard focus (one input at a time); typed
// text arrives from the application's text-input events through deliverText, Backspace through the stage's key
// events. "change" follows every edit, and every setText that changes the text. Owned like any display object.
class TextInput : public Sprite {
public:
    TextInput(double width, double height);
    ~TextInput() override;

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    bool isEditable() const { return _isEditable; }
    void setEditable(bool editable);

    bool hasFocus() const;
    void setFocus();
    void clearFocus();

    // Typed text for the input that has the focus; false when none has it. Line breaks are dropped.
    static bool deliverText(std::string_view utf8);
    // Backspace and Enter (which ends editing) for the input that has the focus; false when none took the key.
    static bool deliverKey(std::uint32_t keyCode);
    // Whether the input that has the focus takes this key down: a character it types (its text comes through
    // deliverText), Backspace or Enter. Such a key is consumed, whichever listener hears it first: it is never
    // Back, nor any other key's meaning.
    static bool takesKey(std::uint32_t keyCode);
    static TextInput* focused();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void dispose() override;

private:
    void onTouch(TouchEvent& event);
    void onKeyDown(KeyboardEvent& event);
    void onRemovedFromStage();
    void edit(std::string text);
    void refresh();

    double _width;
    double _height;
    std::shared_ptr<Quad> _background;
    std::shared_ptr<TextField> _field;
    std::shared_ptr<Quad> _caret;
    std::string _text;
    bool _isEditable = true;
    int _touchId = -1;
};

}  // namespace kit
