/*
 * Turns touches on the puzzle area and commands from the menu panel into changes of the grid
 * model, and passes requests that concern the whole scene upwards as PuzzleGridCSEvent. A touch
 * becomes a cell, takes the colour held by the palette model, and is then a counted move or, in
 * edit mode, a free edit. The area view has to be set before the grid model, and the grid model
 * before the palette model, because each step uses what the one before it stored. Listeners on the
 * view and the menu go through one event map, which dispose empties.
 */
#include "game/controllers/PuzzleGridController.h"

#include <cmath>
#include <string>

#include "game/controllers/PuzzleMenuController.h"
#include "game/data/PuzzleData.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GridModel.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/PuzzleSaver.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

// Rounds down rather than towards zero: a touch at -0.3 gives cell -1, where a plain cast would
// give 0 and count it as the first column or row.
int cellCoordinate(double value) { return static_cast<int>(std::floor(value)); }

}  // namespace

// Takes one view for the controller's whole life. A second view, or null, is refused and leaves
// the listeners as they were.
bool PuzzleGridController::setAreaView(std::shared_ptr<PuzzleAreaView> areaView) {
    if (_areaView || !areaView) return false;
    _areaView = std::move(areaView);
    auto& view = *_areaView;
    eventMap.addMap(view, PuzzleAreaVCEvent::PRESS_HOME, kit::listen(this, &PuzzleGridController::onPressHome));
    eventMap.addMap(view, PuzzleAreaVCEvent::PRESS_MENU, kit::listen(this, &PuzzleGridController::onPressMenu));
    eventMap.addMap(view, PuzzleMenuVCEvent::TOGGLE_EDIT, kit::listen(this, &PuzzleGridController::onMenuTglEdit));
    eventMap.addMap(view, PuzzleMenuVCEvent::SAVE_PUZZLE, kit::listen(this, &PuzzleGridController::onSavePuzzle));
    eventMap.addMap(view, PuzzleMenuVCEvent::EMPTY_PUZZLE, kit::listen(this, &PuzzleGridController::onEmptyPuzzle));
    return true;
}

// Replaces the panel, unhooking the old one first so that it can no longer drive this controller.
// Null is a valid way to detach: the old panel is still released, and false only says that none is
// connected now.
bool PuzzleGridController::setMenuController(std::shared_ptr<PuzzleMenuController> menuController) {
    if (_menuController) {
        _menuController->disconnectFrom(this);
        for (const auto& [type, handler] : menuListeners()) eventMap.removeMap(*_menuController, type, handler);
    }
    _menuController = std::move(menuController);
    if (!_menuController) return false;
    for (const auto& [type, handler] : menuListeners()) eventMap.addMap(*_menuController, type, handler);
    return true;
}

// One list serves both connecting and disconnecting, so a command added here is also removed when
// the panel changes.
std::vector<std::pair<const char*, kit::Listener>> PuzzleGridController::menuListeners() {
    return {
        {PuzzleMenuVCEvent::GOTO_LEVEL_SELECT, kit::listen(this, &PuzzleGridController::onPressHome)},
        {PuzzleMenuVCEvent::SET_PUZZLE, kit::listen(this, &PuzzleGridController::onMenuSetPuzzle)},
        {PuzzleMenuVCEvent::TOGGLE_EDIT, kit::listen(this, &PuzzleGridController::onMenuTglEdit)},
        {PuzzleMenuVCEvent::SAVE_PUZZLE, kit::listen(this, &PuzzleGridController::onSavePuzzle)},
        {PuzzleMenuVCEvent::EMPTY_PUZZLE, kit::listen(this, &PuzzleGridController::onEmptyPuzzle)},
        {PuzzleMenuVCEvent::SET_COL_BLOCK, kit::listen(this, &PuzzleGridController::onDebugSetBlock)},
    };
}

// Returns false and changes nothing without an area view or a model. The palette is not refilled
// here, so a new puzzle's colours need a setPalletModel call afterwards.
bool PuzzleGridController::setModel(std::shared_ptr<GridModel> model) {
    if (!_areaView || !model) return false;
    _gridModel = std::move(model);
    _currentPuzzle = _gridModel->puzzleData;
    if (_menuController) _menuController->setCurrentPuzzle(_currentPuzzle);
    if (_areaView->gridView()) _areaView->gridView()->setModel(_gridModel);
    return true;
}

// Fills the palette from the current puzzle before the view sees it. Null is stored too, and
// pickedColour then answers 0.
void PuzzleGridController::setPalletModel(std::shared_ptr<PuzzlePallettModel> model) {
    _pallettModel = std::move(model);
    if (!_pallettModel) return;
    if (_currentPuzzle) _pallettModel->initWithData(*_currentPuzzle);
    if (_areaView && _areaView->pallettView()) _areaView->pallettView()->setModel(_pallettModel);
}

// Picks colour 0, so the next edit takes the blank path of makeEdit.
void PuzzleGridController::onDebugSetBlock() {
    if (_pallettModel) _pallettModel->pickupColour(0);
}

void PuzzleGridController::onMenuTglEdit(PuzzleMenuVCEvent& event) {
    _isEditing = event.toggle;
    _everInEdit = true;
}

void PuzzleGridController::setIsEditing(bool value) {
    if (value == _isEditing) return;
    _isEditing = value;
    if (value) _everInEdit = true;
}

// The count is kept even without a view; an unchanged count never reaches the view.
void PuzzleGridController::setTurns(int turns) {
    if (turns == _puzzleTurns) return;
    _puzzleTurns = turns;
    if (_areaView) _areaView->setTurnCount(turns);
}

void PuzzleGridController::takeMove(const kit::Point& point) {
    const int x = cellCoordinate(point.x);
    const int y = cellCoordinate(point.y);
    if (_isComplete || !isOnGrid(x, y) || !_gridModel) return;
    const int colour = pickedColour();
    kit::Log::line("[Puzzle] making move- (" + std::to_string(x) + ", " + std::to_string(y) +
                   ") colour: " + std::to_string(colour));

    // A win inside the move reaches the scene and its host before takeTurn returns.
    const kit::Guard alive = guard();
    // A local share keeps the model alive through takeTurn, even if a handler replaces _gridModel
    // meanwhile.
    const auto model = _gridModel;
    const bool moved = model->takeTurn(x, y, colour);
    // A refused move costs no turn and makes no sound. If the controller was destroyed during the
    // move, no member may be touched any more, so the check comes before setTurns.
    if (!moved || !alive.isAlive()) return;
    SoundManager::instance().playSoundGroup(MOVE_SOUND, 1);
    setTurns(_puzzleTurns + 1);
}

void PuzzleGridController::makeEdit(const kit::Point& point) {
    const int x = cellCoordinate(point.x);
    const int y = cellCoordinate(point.y);
    // Only a GridPuzzleModel can be edited; for another kind of model, or none, the cast gives
    // null and the touch is ignored.
    const auto model = std::dynamic_pointer_cast<GridPuzzleModel>(_gridModel);
    if (_isComplete || !isOnGrid(x, y) || !model) return;
    const int colour = pickedColour();
    // Must be read before the edit overwrites the cell. Cells are numbered row by row: with a
    // width of 5, x 2 and y 1 give index 7.
    const bool isBlank = colour == 0 || model->getStaticColourAt(y * model->width + x) == 0;

    const kit::Guard alive = guard();
    if (model->makeEdit(x, y, colour)) SoundManager::instance().playSoundGroup(MOVE_SOUND);
    if (!alive.isAlive()) return;
    // Editing restarts the count, since turns made on the earlier grid no longer apply.
    setTurns(0);
    // One cell's redraw cannot take paper away, so a blank needs the whole grid redrawn from black.
    if (isBlank && _areaView && _areaView->gridView()) _areaView->gridView()->refreshAll(true);
}

void PuzzleGridController::dispose() {
    // Every kind of controller can have opened the panel through the debug menu, the refold's included.
    if (_menuController) _menuController->disconnectFrom(this);
    eventMap.removeAllMappedEvents();
}

void PuzzleGridController::onPressPallett(PuzzlePallettVCEvent& event) {
    if (_pallettModel) _pallettModel->pickupColour(event.colour);
}

void PuzzleGridController::onGridTouchDown(PuzzleAreaVCEvent& event) {
    if (_isEditing) {
        makeEdit(event.point);
    } else {
        takeMove(event.point);
    }
}

// Dragging paints cell after cell while editing; in play only the first touch counts, so a drag
// cannot spend several turns.
void PuzzleGridController::onGridTouchMoved(PuzzleAreaVCEvent& event) {
    if (_isEditing) makeEdit(event.point);
}

// The event lives only for the dispatch, so a listener that needs the puzzle later must keep the
// shared pointer, not the event.
void PuzzleGridController::sendToScene(const char* type, std::shared_ptr<PuzzleData> puzzle) {
    PuzzleGridCSEvent event(type);
    event.puzzleData = std::move(puzzle);
    dispatchEvent(event);
}

int PuzzleGridController::pickedColour() const { return _pallettModel ? _pallettModel->currentColour : 0; }

void PuzzleGridController::onPressHome() { sendToScene(PuzzleGridCSEvent::GOTO_LEVEL_SELECT); }

void PuzzleGridController::onPressMenu() {
    if (_menuController) _menuController->toggle(this);
}

void PuzzleGridController::onMenuSetPuzzle(PuzzleMenuVCEvent& event) {
    sendToScene(PuzzleGridCSEvent::TRANS_PUZZLE, event.puzzle);
}

// Builds new puzzle data from the grid as it stands and names it before it is stored. A failed
// file save is only logged; the puzzle still reaches the asset manager and the scene.
void PuzzleGridController::onSavePuzzle(PuzzleMenuVCEvent& event) {
    if (!_gridModel) return;
    auto puzzle = _gridModel->remakePuzzleData();
    puzzle->name = event.name;
    // This target stores no puzzle files; the puzzle lives on in the asset manager for the rest of the run.
    if (!PuzzleSaver::savePuzzle(*puzzle)) kit::Log::line("[Puzzle] puzzle not saved to file: " + event.name);
    if (Root::assets) Root::assets->addPuzzle(event.name, puzzle);
    sendToScene(PuzzleGridCSEvent::FORCE_PUZZLE, std::move(puzzle));
}

// Sends a fresh puzzle along the same route as a saved one, leaving the current puzzle's data
// untouched.
void PuzzleGridController::onEmptyPuzzle() {
    auto puzzle = std::make_shared<PuzzleData>();
    puzzle->initEmpty();
    sendToScene(PuzzleGridCSEvent::FORCE_PUZZLE, std::move(puzzle));
}

}  // namespace pelk
