/*
 * Passes on a pick only when it differs from the current colour, and stores it before listeners
 * hear of it.
 */
#include "game/model/PuzzlePallettModel.h"

#include "game/data/PuzzleData.h"
#include "game/events/PuzzlePallettMVEvent.h"

namespace pelk {

bool PuzzlePallettModel::initWithData(const PuzzleData& puzzle) {
    theme = puzzle.theme();
    numColours = puzzle.numColours;
    return true;
}

void PuzzlePallettModel::pickupColour(int colour) {
    if (colour == currentColour) return;
    // A tutorial can still go back to 1 from another pick.
    if (isTutorial && colour != 1) return;
    currentColour = colour;
    PuzzlePallettMVEvent event(PuzzlePallettMVEvent::CHANGED_COLOUR, colour);
    dispatchEvent(event);
}

}  // namespace pelk
