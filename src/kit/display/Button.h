#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/render/Texture.h"

namespace kit {

class Image;
class Sprite;
class TextField;
class TouchEvent;

// A texture button: up, down and over looks, a scale or alpha while pressed, an optional text label, and a
// bubbling "triggered" event when a touch that began on it ends, wherever it ends. Owned like any display
// object; it listens only to its own touches.
class Button : public DisplayObjectContainer {
public:
    static constexpr const char* STATE_UP = "up";
    static constexpr const char* STATE_DOWN = "down";
    static constexpr const char* STATE_OVER = "over";
    static constexpr const char* STATE_DISABLED = "disabled";

    // Down and over fall back to the up texture.
    explicit Button(std::shared_ptr<Texture> upState, std::string_view text = {},
                    std::shared_ptr<Texture> downState = nullptr, std::shared_ptr<Texture> overState = nullptr);
    ~Button() override;

    const std::string& state() const { return _state; }
    // Shows a state's look; a disabled button stays disabled.
    void setState(std::string_view state);
    // Drops a press without triggering (a scroll panel took the touch over for a drag).
    void cancelPress();
    bool isPressed() const { return _isPressed; }
    bool enabled() const { return _isEnabled; }
    void setEnabled(bool enabled);
    double scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(double scale) { _scaleWhenDown = scale; }
    double alphaWhenDown() const { return _alphaWhenDown; }
    void setAlphaWhenDown(double alpha) { _alphaWhenDown = alpha; }
    double scaleWhenOver() const { return _scaleWhenOver; }
    void setScaleWhenOver(double scale) { _scaleWhenOver = scale; }
    double alphaWhenDisabled() const { return _alphaWhenDisabled; }
    void setAlphaWhenDisabled(double alpha) { _alphaWhenDisabled = alpha; }

    void setUpState(std::shared_ptr<Texture> texture);
    void setDownState(std::shared_ptr<Texture> texture);
    void setOverState(std::shared_ptr<Texture> texture);

    // The label, made on first use and centred on the button.
    const std::string& text() const;
    void setText(std::string_view text);
    TextField& textField();

    // The image and the label sit in this sprite, which scales about the button's centre.
    Sprite& contents() { return *_contents; }

protected:
    // A toggle or a check box may act differently on touches or on a completed tap.
    virtual void onTouch(TouchEvent& event);
    // Sends the bubbling "triggered".
    virtual void trigger();

private:
    void refreshState();
    const std::shared_ptr<Texture>& textureFor(std::string_view state) const;

    std::shared_ptr<Texture> _upState;
    std::shared_ptr<Texture> _downState;
    std::shared_ptr<Texture> _overState;
    std::shared_ptr<Sprite> _contents;
    std::shared_ptr<Image> _body;
    std::shared_ptr<TextField> _textField;
    std::string _state = STATE_UP;
    bool _isEnabled = true;
    bool _isPressed = false;
    int _touchId = -1;
    double _scaleWhenDown = 1;
    double _alphaWhenDown = 1;
    double _scaleWhenOver = 1;
    double _alphaWhenDisabled = 0.5;
};

}  // namespace kit
