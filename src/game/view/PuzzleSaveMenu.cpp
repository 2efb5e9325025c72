/*
 * Builds a small form from a layout and turns its two buttons into events for the parent; the
 * typed name is kept only in the text field and is read when Save is triggered.
 */
#include "game/view/PuzzleSaveMenu.h"

#include "game/data/LayoutData.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/view/DeveloperScreen.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/ui/DesktopTheme.h"
#include "kit/ui/TextInput.h"

namespace pelk {

PuzzleSaveMenu::PuzzleSaveMenu(const LayoutData& layout) {
    // Added first, so the field and the buttons are drawn over it.
    _background =
        DeveloperScreen::sized<kit::Quad>(LayoutData::itemOrDefault(&layout, "background"), BACKGROUND_COLOUR);
    addChild(_background);
    _nameField = DeveloperScreen::sized<kit::TextInput>(LayoutData::itemOrDefault(&layout, "nameField"));
    addChild(_nameField);

    _cancelButton = DeveloperScreen::button("Cancel", LayoutData::itemOrDefault(&layout, "cancelButton"));
    addChild(_cancelButton);
    eventMap.addMap(*_cancelButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleSaveMenu::onCancel));

    _saveButton = DeveloperScreen::button("Save", LayoutData::itemOrDefault(&layout, "saveButton"));
    addChild(_saveButton);
    eventMap.addMap(*_saveButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleSaveMenu::onSave));
}

void PuzzleSaveMenu::onCancel() { dispatchEventWith(CANCEL); }

// The text goes out exactly as typed, even when empty, so a listener has to check the name itself.
void PuzzleSaveMenu::onSave() {
    PuzzleMenuVCEvent event(PuzzleMenuVCEvent::SAVE_PUZZLE);
    event.name = _nameField->text();
    dispatchEvent(event);
}

void PuzzleSaveMenu::setPuzzleName(const std::string& name) { _nameField->setText(name); }

const std::string& PuzzleSaveMenu::puzzleName() const { return _nameField->text(); }

// The mappings call back into this menu, so they are removed before the base class takes the
// display tree apart.
void PuzzleSaveMenu::dispose() {
    eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

}  // namespace pelk
