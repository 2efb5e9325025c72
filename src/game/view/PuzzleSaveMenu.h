#pragma once

#include <memory>
#include <string>

#include "game/utils/EventMap.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class Quad;
class TextInput;
}  // namespace kit

namespace pelk {

class LayoutData;

// The developer panel's save-as box: a name field with Cancel and Save. Save sends "onSavePuz" with the field's
// text on itself, Cancel sends CANCEL; the panel that owns it decides what follows. It listens to its own
// controls only, through its EventMap.
class PuzzleSaveMenu : public kit::Sprite {
public:
    static constexpr const char* LAYOUT = "PuzzleSaveMenu";
    static constexpr const char* CANCEL = "cancel";
    static constexpr std::uint32_t BACKGROUND_COLOUR = 0xCCCCCC;

    // Placed by the layout's "background", "nameField", "cancelButton" and "saveButton"; the desktop theme must
    // be applied before.
    explicit PuzzleSaveMenu(const LayoutData& layout);

    void setPuzzleName(const std::string& name);
    const std::string& puzzleName() const;
    void dispose() override;

    const std::shared_ptr<kit::TextInput>& nameField() const { return _nameField; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<kit::Button>& saveButton() const { return _saveButton; }

private:
    void onCancel();
    void onSave();

    std::shared_ptr<kit::Quad> _background;
    std::shared_ptr<kit::TextInput> _nameField;
    std::shared_ptr<kit::Button> _cancelButton;
    std::shared_ptr<kit::Button> _saveButton;

    EventMap eventMap;
};

}  // namespace pelk
