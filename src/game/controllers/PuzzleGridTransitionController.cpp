/*
 * Starts a refold on the bound transition model and, when the model reports its end, hands the
 * target puzzle to the scene.
 */
#include "game/controllers/PuzzleGridTransitionController.h"

#include <cmath>

#include "game/data/PuzzleData.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GridTransitionModel.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzlePallettView.h"

namespace pelk {

// Without a transition model or a target nothing starts, and no end is reported.
void PuzzleGridTransitionController::radialTransitionTo(std::shared_ptr<PuzzleData> puzzle,
                                                        std::optional<kit::Point> startCoord, double startDuration) {
    const auto model = std::dynamic_pointer_cast<GridTransitionModel>(_gridModel);
    if (!model || !puzzle) return;
    // Rounded down to a whole cell: a width of 7 gives column 3, a width of 8 column 4.
    const kit::Point centre{std::floor(puzzle->width / 2.0), std::floor(puzzle->height / 2.0)};
    const kit::Point start = startCoord.value_or(centre);
    // The target and the listener are in place before the refold starts, so even an end reported
    // during the call reaches the scene with the right puzzle.
    _nextPuzzle = puzzle;
    _transitionEventMap.addMap(*model, PuzzleGridMVEvent::TRANS_COMPLETE,
                               kit::listen(this, &PuzzleGridTransitionController::onTransitionComplete));
    const kit::Guard alive = guard();
    model->radialTransitionTo(puzzle, static_cast<int>(start.x), static_cast<int>(start.y), startDuration);
    if (!alive.isAlive()) return;
    if (_areaView && _areaView->pallettView()) _areaView->pallettView()->setTheme(puzzle->theme());
}

void PuzzleGridTransitionController::dispose() {
    _transitionEventMap.removeAllMappedEvents();
    PuzzleGridController::dispose();
}

void PuzzleGridTransitionController::onTransitionComplete() {
    sendToScene(PuzzleGridCSEvent::DONE_TRANSITION, _nextPuzzle);
}

}  // namespace pelk
