#pragma once

#include <memory>
#include <string_view>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/ui/Pressable.h"

namespace kit {

class Image;
class Texture;
class TextField;
class TouchEvent;

// A check box drawn from textures: up, down (pressed), hover and selected looks, optional pressed and hovered
// looks of a ticked box, and an optional label to its right. A touch that began on it toggles it when it ends; "change" follows every change of isSelected. Owned
// like any display object.
class Check : public DisplayObjectContainer, public Pressable {
public:
    // Down, hover and selected fall back to up.
    Check(std::shared_ptr<Texture> up, std::shared_ptr<Texture> down = nullptr, std::shared_ptr<Texture> hover = nullptr,
          std::shared_ptr<Texture> selected = nullptr);
    ~Check() override;

    bool isSelected() const { return _isSelected; }
    void setSelected(bool selected);
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled);
    // A ticked box while pressed falls back to the down look, and while hovered to the selected look.
    void setSelectedDownSkin(std::shared_ptr<Texture> texture);
    void setSelectedHoverSkin(std::shared_ptr<Texture> texture);
    // "up", "down", "hover", "selected", "selectedDown" or "selectedHover": the look shown now.
    const char* skinName() const;

    void setLabel(std::string_view text);
    // Null until a label is set.
    TextField* label() const { return _label.get(); }

    void cancelPress() override;

private:
    void onTouch(TouchEvent& event);
    void refreshSkin();

    std::shared_ptr<Texture> _up;
    std::shared_ptr<Texture> _down;
    std::shared_ptr<Texture> _hover;
    std::shared_ptr<Texture> _selected;
    std::shared_ptr<Texture> _selectedDown;
    std::shared_ptr<Texture> _selectedHover;
    std::shared_ptr<Image> _skin;
    std::shared_ptr<TextField> _label;
    bool _isSelected = false;
    bool _isEnabled = true;
    bool _isPressed = false;
    bool _isHovered = false;
    int _touchId = -1;
};

}  // namespace kit
