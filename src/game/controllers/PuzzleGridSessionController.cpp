/*
 * Runs one attempt at a puzzle, turning view and model events into moves, target changes and scene
 * events. The view has to be bound before the model, because binding the model writes the target
 * and the stage name to the view. Events that ask the scene to refold or to finish can end this
 * controller, so they are sent last or under a guard. The aimed prize starts at gold, can drop to
 * silver once, and is cleared by the win.
 */
#include "game/controllers/PuzzleGridSessionController.h"

#include <algorithm>

#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/events/HintEvent.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GridModel.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/util/Log.h"

namespace pelk {

// A refused view returns before any registration, so no handler is added twice.
bool PuzzleGridSessionController::setAreaView(std::shared_ptr<PuzzleAreaView> areaView) {
    if (!PuzzleGridController::setAreaView(std::move(areaView))) return false;
    auto& view = *_areaView;
    eventMap.addMap(view, PuzzleAreaVCEvent::PRESS_RESET, kit::listen(this, &PuzzleGridSessionController::resetPuzzle));
    eventMap.addMap(view, PuzzleAreaVCEvent::PRESS_HINT, kit::listen(this, &PuzzleGridSessionController::onPressHint));
    // The handlers live in the base, so the listeners bind to it.
    PuzzleGridController* base = this;
    eventMap.addMap(view, PuzzleAreaVCEvent::TOUCH_DOWN,
                    kit::listen(base, &PuzzleGridSessionController::onGridTouchDown));
    eventMap.addMap(view, PuzzleAreaVCEvent::TOUCH_MOVED,
                    kit::listen(base, &PuzzleGridSessionController::onGridTouchMoved));
    if (view.pallettView()) {
        eventMap.addMap(*view.pallettView(), PuzzlePallettVCEvent::PRESS_PALLETT,
                        kit::listen(base, &PuzzleGridSessionController::onPressPallett));
    }
    return true;
}

std::vector<std::pair<const char*, kit::Listener>> PuzzleGridSessionController::menuListeners() {
    auto listeners = PuzzleGridController::menuListeners();
    // The handler lives in the base, so the listener binds to it.
    PuzzleGridController* base = this;
    // Palette presses that arrive through the menu controller run the same handler as those from
    // the palette view.
    listeners.emplace_back(PuzzlePallettVCEvent::PRESS_PALLETT,
                           kit::listen(base, &PuzzleGridSessionController::onPressPallett));
    listeners.emplace_back(PuzzleMenuVCEvent::RESET_PUZZLE,
                           kit::listen(this, &PuzzleGridSessionController::resetPuzzle));
    return listeners;
}

bool PuzzleGridSessionController::setModel(std::shared_ptr<GridModel> model) {
    if (!PuzzleGridController::setModel(std::move(model))) return false;
    currentAimPrize = Prize::GOLD;
    _areaView->swapToTargetPrize(Prize::GOLD, _currentPuzzle ? _currentPuzzle->gold : 0);
    eventMap.addMap(*_gridModel, PuzzleGridMVEvent::IS_COMPLETE,
                    kit::listen(this, &PuzzleGridSessionController::onPuzzleComplete));
    eventMap.addMap(*_gridModel, PuzzleGridMVEvent::DONE_TURNS,
                    kit::listen(this, &PuzzleGridSessionController::onDoneTurns));
    // The count starts at −1, so 0 is a change and the move counter shows it.
    setTurns(0);
    if (!_currentPuzzle) return true;
    if (const auto stage = PuzzleLister::instance().getStageForPuzzle(_currentPuzzle->name)) {
        const auto place = std::find(stage->puzzles.begin(), stage->puzzles.end(), _currentPuzzle->name);
        // Places count from 1: the third name of the stage has index 2 and is shown as 3.
        _areaView->setStageName(stage->name, static_cast<int>(place - stage->puzzles.begin()) + 1);
        kit::Log::line("[Puzzle] resetting to " + _currentPuzzle->name);
    }
    return true;
}

void PuzzleGridSessionController::takeMove(const kit::Point& point) {
    // The base's move can raise events that end this controller, so the target check runs only if
    // it is still alive.
    const kit::Guard alive = guard();
    PuzzleGridController::takeMove(point);
    if (alive.isAlive()) checkTurnsLogo();
}

// Strictly above gold, as the folds of the last gold move may still win. With gold at 5, the fifth
// move keeps gold on show and a sixth brings silver at once.
void PuzzleGridSessionController::checkTurnsLogo() {
    if (!_isComplete && _currentPuzzle && _puzzleTurns > _currentPuzzle->gold) showSilverTarget();
}

// With no folds running the refold is asked for at once; otherwise the request waits for
// onDoneTurns. A second press during the wait changes nothing.
void PuzzleGridSessionController::resetPuzzle() {
    if (!_gridModel || _gridModel->isWon) return;
    if (!_gridModel->isTransitioning()) {
        _isResetWaiting = false;
        sendToScene(PuzzleGridCSEvent::TRANS_PUZZLE, _currentPuzzle);
        return;
    }
    if (_gridModel->shouldReset) return;
    // Stops every further spread and refuses moves; the running folds still finish.
    _gridModel->shouldReset = true;
    _isResetWaiting = true;
}

void PuzzleGridSessionController::onPressHint() {
    HintEvent event(HintEvent::SHOW_HINT_SELECT);
    event.hintStage = _gridModel ? _gridModel->hintStage : 0;
    dispatchEvent(event);
}

void PuzzleGridSessionController::onPuzzleComplete(PuzzleGridMVEvent& event) {
    if (_everInEdit) return;
    // Set before the event goes out, so a target check that follows the winning move leaves the
    // target alone.
    _isComplete = true;
    if (_areaView->gridView()) _areaView->gridView()->ditchFoldingAnims();
    _areaView->setTouchable(false);
    currentAimPrize = Prize::NONE;
    PuzzleGridCSEvent complete(PuzzleGridCSEvent::COMPLETE_PUZZLE);
    complete.colour = event.colour;
    dispatchEvent(complete);
}

void PuzzleGridSessionController::onDoneTurns() {
    // The model sends a done test when its last running fold ends, so a waiting restart follows that fold.
    if (_isResetWaiting && !_gridModel->isTransitioning()) {
        // Cleared before sending, so a done test raised meanwhile cannot ask for a second refold.
        _isResetWaiting = false;
        const kit::Guard alive = guard();
        sendToScene(PuzzleGridCSEvent::TRANS_PUZZLE, _currentPuzzle);
        if (!alive.isAlive()) return;
    }
    // At least gold is enough here, since the move's folds have been tested without a win: with
    // gold at 5, a fifth move that did not win brings silver now.
    if (currentAimPrize == Prize::GOLD && _currentPuzzle && _puzzleTurns >= _currentPuzzle->gold) showSilverTarget();
}

// Acts only while gold is aimed for, so repeated calls swap once. Callers check that there is a
// puzzle.
void PuzzleGridSessionController::showSilverTarget() {
    if (currentAimPrize != Prize::GOLD) return;
    currentAimPrize = Prize::SILVER;
    _areaView->swapToTargetPrize(Prize::SILVER, _currentPuzzle->silver);
}

}  // namespace pelk
