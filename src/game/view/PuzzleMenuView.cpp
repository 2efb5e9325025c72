/*
 * Builds a panel of developer controls from two layouts and turns what each control reports into
 * an event dispatched on the panel itself; no puzzle is altered here. Choosing a puzzle, level
 * select and reset send their request first and then CLOSE, while the other requests leave the
 * panel open. A listener may destroy the panel during a dispatch, so code that still needs it
 * afterwards takes a guard beforehand and checks it. Children are added from back to front, and
 * dispose drops the registrations before the children go.
 */
#include "game/view/PuzzleMenuView.h"

#include <algorithm>

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/view/DeveloperScreen.h"
#include "game/view/PuzzleSaveMenu.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/ui/DesktopTheme.h"
#include "kit/ui/Label.h"
#include "kit/ui/List.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/ToggleSwitch.h"
#include "kit/ui/VerticalScrollContainer.h"

namespace pelk {

namespace {

constexpr const char* NOT_BUILT = "the developer panel";

}  // namespace

// Both layouts are looked up before anything is constructed, because the constructor takes them by
// reference and cannot do without either. One missing layout is enough for a null result.
std::shared_ptr<PuzzleMenuView> PuzzleMenuView::create() {
    const auto layout = DeveloperScreen::layout(LAYOUT, NOT_BUILT);
    if (!layout) return nullptr;
    const auto saveLayout = DeveloperScreen::layout(PuzzleSaveMenu::LAYOUT, NOT_BUILT);
    if (!saveLayout) return nullptr;
    return std::make_shared<PuzzleMenuView>(*layout, *saveLayout);
}

PuzzleMenuView::PuzzleMenuView(const LayoutData& layout, const LayoutData& saveLayout) {
    kit::DesktopTheme::apply();

    // The background is added first so that it lies behind every control added after it.
    _background =
        DeveloperScreen::sized<kit::Quad>(LayoutData::itemOrDefault(&layout, "background"), BACKGROUND_COLOUR);
    addChild(_background);

    _levelList1 = DeveloperScreen::sized<kit::List>(LayoutData::itemOrDefault(&layout, "levelList1"));
    addChild(_levelList1);
    eventMap.addMap(*_levelList1, kit::Event::CHANGE, kit::listen(this, &PuzzleMenuView::onLevelListChange));
    refreshLevelList1();

    _buttonCont = DeveloperScreen::sized<kit::VerticalScrollContainer>(LayoutData::itemOrDefault(&layout, "buttonCont"),
                                                                       COLUMN_GAP);
    addChild(_buttonCont);
    buildColumn();

    _closeButton = DeveloperScreen::button("close", LayoutData::itemOrDefault(&layout, "closeButton"));
    addChild(_closeButton);
    eventMap.addMap(*_closeButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleMenuView::onClose));

    _dataText = DeveloperScreen::sized<kit::TextInput>(LayoutData::itemOrDefault(&layout, "dataText"));
    // Shown for reading; an edit here would change nothing.
    _dataText->setEditable(false);
    addChild(_dataText);

    // Added last, so the box lies over the other controls when it is shown. It exists from the
    // start, which lets setCurrentPuzzle hand it a name while it is still hidden.
    _saveMenu = std::make_shared<PuzzleSaveMenu>(saveLayout);
    _saveMenu->setVisible(false);
    addChild(_saveMenu);
    eventMap.addMap(*_saveMenu, PuzzleMenuVCEvent::SAVE_PUZZLE, kit::listen(this, &PuzzleMenuView::onSave));
    eventMap.addMap(*_saveMenu, PuzzleSaveMenu::CANCEL, kit::listen(this, &PuzzleMenuView::hideSaveMenu));

    // Its layout is the desktop's, 924 wide with the close button: on a narrower screen the whole panel shrinks
    // so that it ends a margin inside the right edge, and every control can be reached.
    const double right = getBounds(this).right();
    // With a layout width of 800 the room is 784, so a right edge at 924 gives a scale of 784 /
    // 924, about 0.85. From a width of 940 upwards nothing shrinks. The check on room keeps the
    // scale from becoming zero or negative.
    const double room = Constants::layoutWidth - FIT_MARGIN;
    if (right > room && room > 0) setScale(room / right);
}

void PuzzleMenuView::onLevelListChange() {
    // The puzzle is taken before the selection is reset below, since afterwards the list has no
    // selected item to read it from. A change that yields no puzzle ends here without a request.
    auto puzzle = DeveloperScreen::puzzleOf(_levelList1->selectedItem());
    if (!puzzle) return;
    // A list tells only of changes: without this, choosing the same row again would send nothing.
    _levelList1->setSelectedIndex(-1);
    // Taken before the dispatch: a listener may destroy the panel while loading the puzzle, and
    // the second dispatch would then run on a dead object.
    const kit::Guard alive = guard();
    PuzzleMenuVCEvent event(PuzzleMenuVCEvent::SET_PUZZLE);
    event.puzzle = std::move(puzzle);
    dispatchEvent(event);
    if (alive.isAlive()) dispatchEventWith(CLOSE);
}

void PuzzleMenuView::onLevelSelect() { sendThenClose(PuzzleMenuVCEvent::GOTO_LEVEL_SELECT); }

void PuzzleMenuView::onResetPuzzle() { sendThenClose(PuzzleMenuVCEvent::RESET_PUZZLE); }

// Unlike level select and reset, this leaves the panel open.
void PuzzleMenuView::onEmptyPuzzle() {
    PuzzleMenuVCEvent event(PuzzleMenuVCEvent::EMPTY_PUZZLE);
    dispatchEvent(event);
}

// Sends the palette's own press event with colour 0, which a touch on the strip cannot produce
// because the strip clamps its colours to 1 and above.
void PuzzleMenuView::onColourZero() {
    PuzzlePallettVCEvent event(PuzzlePallettVCEvent::PRESS_PALLETT);
    event.colour = 0;
    dispatchEvent(event);
}

void PuzzleMenuView::onEditToggle() {
    PuzzleMenuVCEvent event(PuzzleMenuVCEvent::TOGGLE_EDIT);
    event.toggle = _editToggle->isSelected();
    dispatchEvent(event);
}

void PuzzleMenuView::onClose() { dispatchEventWith(CLOSE); }

// Forwards the box's own event object, so whatever it carries reaches the panel's listeners as it
// was sent.
void PuzzleMenuView::onSave(PuzzleMenuVCEvent& event) {
    const kit::Guard alive = guard();
    // The grid controller registers the puzzle while this dispatch runs, so the list can show it straight after.
    dispatchEvent(event);
    if (!alive.isAlive()) return;
    refreshLevelList1();
    hideSaveMenu();
}

// The order of the calls is the order down the column. It needs _buttonCont to exist already, as
// the widths are taken from it.
void PuzzleMenuView::buildColumn() {
    addColumnButton("Level Select", &PuzzleMenuView::onLevelSelect);
    addColumnButton("Rest Puzzle", &PuzzleMenuView::onResetPuzzle);
    addColumnButton("Save Puzzle", &PuzzleMenuView::showSaveMenu);
    addColumnButton("New Empty Puzzle", &PuzzleMenuView::onEmptyPuzzle);
    addColumnButton("Set Colour Zero", &PuzzleMenuView::onColourZero);

    auto row = std::make_shared<kit::Sprite>();
    // Holds the row at its height whatever its label measures; a drag may start on it.
    auto spacer = std::make_shared<kit::Quad>(_buttonCont->viewWidth(), EDIT_ROW_HEIGHT);
    spacer->setAlpha(0);
    row->addChild(spacer);
    auto label = std::make_shared<kit::Label>("Edit Mode");
    // Centres the label in the row: a label 20 high gets y = (60 − 20) / 2 = 20. The switch below
    // is centred in the same way.
    label->setY((EDIT_ROW_HEIGHT - label->height()) / 2);
    row->addChild(label);
    _editToggle = std::make_shared<kit::ToggleSwitch>();
    _editToggle->setPosition(label->width() + EDIT_SWITCH_GAP, (EDIT_ROW_HEIGHT - _editToggle->height()) / 2);
    row->addChild(_editToggle);
    eventMap.addMap(*_editToggle, kit::Event::CHANGE, kit::listen(this, &PuzzleMenuView::onEditToggle));
    _buttonCont->addChild(row);
}

// Registers the handler through eventMap, so dispose unhooks these buttons along with the other
// controls.
std::shared_ptr<kit::Button> PuzzleMenuView::addColumnButton(const char* label, void (PuzzleMenuView::*handler)()) {
    auto button = kit::DesktopTheme::makeButton(label, _buttonCont->viewWidth(), BUTTON_HEIGHT);
    _buttonCont->addChild(button);
    eventMap.addMap(*button, kit::Event::TRIGGERED, kit::listen(this, handler));
    return button;
}

// Null clears just the stored puzzle: the digits and the offered name of the previous one stay in
// place.
void PuzzleMenuView::setCurrentPuzzle(std::shared_ptr<PuzzleData> puzzle) {
    _currentPuzzle = std::move(puzzle);
    if (!_currentPuzzle) return;
    _dataText->setText(_currentPuzzle->getGridData());
    _saveMenu->setPuzzleName(_currentPuzzle->name);
}

void PuzzleMenuView::refreshLevelList1() { _levelList1->setItems(DeveloperScreen::allPuzzleItems()); }

void PuzzleMenuView::showSaveMenu() { _saveMenu->setVisible(true); }

void PuzzleMenuView::hideSaveMenu() { _saveMenu->setVisible(false); }

// The guard is taken before the request goes out, because handling it may already have removed the
// panel; CLOSE is then skipped.
void PuzzleMenuView::sendThenClose(const char* type) {
    const kit::Guard alive = guard();
    PuzzleMenuVCEvent event(type);
    dispatchEvent(event);
    if (alive.isAlive()) dispatchEventWith(CLOSE);
}

void PuzzleMenuView::dispose() {
    eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

}  // namespace pelk
