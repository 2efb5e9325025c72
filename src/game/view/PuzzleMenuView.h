#pragma once

#include <cstdint>
#include <memory>

#include "game/utils/EventMap.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class List;
class Quad;
class TextInput;
class ToggleSwitch;
class VerticalScrollContainer;
}  // namespace kit

namespace pelk {

class LayoutData;
class PuzzleData;
class PuzzleMenuVCEvent;
class PuzzleSaveMenu;

// The developer panel of the puzzle screen: every loaded puzzle to refold into, a column of requests (level
// select, restart, save as, new empty puzzle, paint without paper, edit mode), the open puzzle's digits and its
// save-as box. Its controls send PuzzleMenuVCEvents (and the blocker's palette press) on the panel, where
// PuzzleMenuController passes them on. Made once by the puzzle scene in developer mode, which owns it; it listens
// to its own controls only, through its EventMap.
class PuzzleMenuView : public kit::Sprite {
public:
    static constexpr const char* LAYOUT = "PuzzleMenu";
    // The panel asks its controller to close it.
    static constexpr const char* CLOSE = "close";
    static constexpr std::uint32_t BACKGROUND_COLOUR = 0xDDDDDD;
    // The column's buttons and its edit row, and the gap between them.
    static constexpr double BUTTON_HEIGHT = 40;
    static constexpr double EDIT_ROW_HEIGHT = 60;
    static constexpr double COLUMN_GAP = 8;
    // Between the edit row's label and its switch.
    static constexpr double EDIT_SWITCH_GAP = 60;
    // What a panel shrunk to a narrow screen leaves between it and the right edge, in layout units.
    static constexpr double FIT_MARGIN = 16;

    // Null when the asset manager lacks the panel's layouts, with a log line saying it is not built.
    static std::shared_ptr<PuzzleMenuView> create();
    // Applies the desktop theme, then builds from the "PuzzleMenu" and "PuzzleSaveMenu" layouts.
    PuzzleMenuView(const LayoutData& layout, const LayoutData& saveLayout);

    // Shows the puzzle's digits and offers its name to the save-as box.
    void setCurrentPuzzle(std::shared_ptr<PuzzleData> puzzle);
    // The list becomes every loaded puzzle, in name order.
    void refreshLevelList1();
    void showSaveMenu();
    void hideSaveMenu();
    void dispose() override;

    const std::shared_ptr<kit::List>& levelList1() const { return _levelList1; }
    const std::shared_ptr<kit::VerticalScrollContainer>& buttonCont() const { return _buttonCont; }
    const std::shared_ptr<kit::TextInput>& dataText() const { return _dataText; }
    const std::shared_ptr<kit::ToggleSwitch>& editToggle() const { return _editToggle; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<PuzzleSaveMenu>& saveMenu() const { return _saveMenu; }
    const std::shared_ptr<PuzzleData>& currentPuzzle() const { return _currentPuzzle; }

private:
    void buildColumn();
    std::shared_ptr<kit::Button> addColumnButton(const char* label, void (PuzzleMenuView::*handler)());
    // Sends a request, then, while the panel still lives, asks to be closed.
    void sendThenClose(const char* type);

    void onLevelListChange();
    void onLevelSelect();
    void onResetPuzzle();
    void onEmptyPuzzle();
    void onColourZero();
    void onEditToggle();
    void onClose();
    void onSave(PuzzleMenuVCEvent& event);

    std::shared_ptr<kit::Quad> _background;
    std::shared_ptr<kit::List> _levelList1;
    std::shared_ptr<kit::VerticalScrollContainer> _buttonCont;
    std::shared_ptr<kit::ToggleSwitch> _editToggle;
    std::shared_ptr<kit::Button> _closeButton;
    std::shared_ptr<kit::TextInput> _dataText;
    std::shared_ptr<PuzzleSaveMenu> _saveMenu;
    std::shared_ptr<PuzzleData> _currentPuzzle;

    EventMap eventMap;
};

}  // namespace pelk
