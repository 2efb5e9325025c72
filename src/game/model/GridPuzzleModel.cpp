/*
 * Decides when a puzzle is solved: the win test compares each cell with the first one that is not
 * 0 and skips the zeros, so 0, 2, 2 is won and 0, 2, 3 is not.
 */
#include "game/model/GridPuzzleModel.h"

#include "game/events/PuzzleGridMVEvent.h"

namespace pelk {

bool GridPuzzleModel::checkHasWon() {
    if (!_enabled) return false;

    int reference = 0;
    for (int colour : _colours) {
        if (colour != 0) {
            reference = colour;
            break;
        }
    }
    for (int colour : _colours) {
        if (colour != 0 && colour != reference) {
            PuzzleGridMVEvent event(PuzzleGridMVEvent::DONE_TURNS);
            send(event);
            return false;
        }
    }

    if (!isWon) {
        // Set before the event, so a test run by a listener does not announce the win twice.
        isWon = true;
        PuzzleGridMVEvent event(PuzzleGridMVEvent::IS_COMPLETE);
        event.colour = reference;
        send(event);
    }
    return true;
}

bool GridPuzzleModel::makeEdit(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const int cell = y * width + x;
    if (!isCell(cell) || _colours[cell] == colour || isCellTransitioning(cell)) return false;
    setColourAt(cell, colour);
    return true;
}

}  // namespace pelk
