/*
 * Decides when an attempt is won and tells listeners, either that the grid still shows several
 * colours or, once per model, that it is complete; it also paints single cells through the base
 * model's setColourAt.
 */
#include "game/model/GridPuzzleModel.h"

#include <algorithm>

#include "game/events/PuzzleGridMVEvent.h"

namespace pelk {

bool GridPuzzleModel::isOneColour(const std::vector<int>& colours) {
    const auto paper = std::find_if(colours.begin(), colours.end(), [](int colour) { return colour != 0; });
    // Without any paper the iterator is the end, but each colour is then 0 and the first test
    // keeps it from being read.
    return std::all_of(colours.begin(), colours.end(),
                       [&](int colour) { return colour == 0 || colour == *paper; });
}

bool GridPuzzleModel::checkHasWon() {
    if (!_enabled) return false;

    if (!isOneColour(_colours)) {
        PuzzleGridMVEvent event(PuzzleGridMVEvent::DONE_TURNS);
        send(event);
        return false;
    }

    if (!isWon) {
        // Set before sending, so a win test run again by a listener does not announce the win
        // twice.
        isWon = true;
        const auto paper = std::find_if(_colours.begin(), _colours.end(), [](int colour) { return colour != 0; });
        PuzzleGridMVEvent event(PuzzleGridMVEvent::IS_COMPLETE);
        event.colour = paper == _colours.end() ? 0 : *paper;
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
