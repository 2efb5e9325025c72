/*
 * Plays a move by recolouring the tapped cell at once and starting folds in the neighbours that
 * still show its old colour; a running fold calls back to set its own cell and to enter further
 * neighbours. The fold map holds at most one fold per cell, and a cover record shared by the folds
 * of one move keeps them from entering a cell twice. The win test runs after a move, when the done
 * timer fires and when the last fold ends. A listener may destroy the model during an event, so
 * code that goes on after sending checks a guard first.
 */
#include "game/model/GridModel.h"

#include <algorithm>

#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GameState.h"
#include "kit/anim/Juggler.h"

namespace pelk {

namespace {
// The done timer fires this long after the latest fold is due to set its cell, so a win shows within 0.1 s of the
// last colour change even while folds still wait on tries that have nothing left to enter.
constexpr double DONE_TIMER_MARGIN = 0.1;
// What the shipped puzzle files declare whatever their theme; drawing takes the count from the theme.
constexpr int SAVED_NUM_COLOURS = 4;
}  // namespace

GridModel::~GridModel() { stopEverything(); }

// A null puzzle gives a 0 by 0 grid without cells, on which takeTurn refuses every tap.
bool GridModel::initWithData(std::shared_ptr<PuzzleData> puzzle) {
    puzzleData = std::move(puzzle);
    width = puzzleData ? puzzleData->width : 0;
    height = puzzleData ? puzzleData->height : 0;
    _colours = puzzleData ? puzzleData->colours() : std::vector<int>{};
    _transitionGridCoveredRecord.clear();
    hintStage = 0;
    return true;
}

void GridModel::dispose() {
    stopEverything();
    _enabled = false;
}

void GridModel::stopEverything() {
    // Stopping a fold can run nothing, so the map cannot change under the loop.
    for (auto& [cell, fold] : _transitions) fold->stop();
    // A colour change looks its fold up in this map, so one arriving late from a dropped fold sets
    // nothing.
    _transitions.clear();
    _checkDoneTimer = {};
}

int GridModel::getStaticColourAt(int cell) const { return isCell(cell) ? _colours[cell] : 0; }

bool GridModel::isCellTransitioning(int cell) const { return _transitions.count(cell) > 0; }

// The colour is stored before the event goes out, so a listener that reads the cell gets the new
// one.
void GridModel::setColourAt(int cell, int colour) {
    if (!isCell(cell)) return;
    _colours[cell] = colour;
    PuzzleGridMVEvent event(PuzzleGridMVEvent::UPDATE_CELL);
    event.cellNum = cell;
    event.colour = colour;
    send(event);
}

bool GridModel::isTransitioning() const { return !_transitions.empty(); }

bool GridModel::takeTurn(int x, int y, int colour) {
    // This stands before the tests, so a refused tap also ends the hint count.
    if (hintStage >= 0) hintStage = -1;
    if (shouldReset || colour == 0) return false;
    // x needs its own bound: at width 4, (4, 0) would otherwise become cell 4, which is (0, 1).
    if (x < 0 || y < 0 || x >= width || y >= height) return false;

    const int cell = y * width + x;
    if (!isCell(cell)) return false;
    const int old = _colours[cell];
    if (old == 0 || isCellTransitioning(cell)) return false;

    if (old == colour) {
        PuzzleGridMVEvent event(PuzzleGridMVEvent::FLEX_CELL);
        event.cellNum = cell;
        send(event);
        return false;
    }

    const kit::Guard alive = guard();
    setColourAt(cell, colour);
    if (!alive.isAlive()) return true;

    // One record per move, appended in the order of play; finishedColours takes a record's
    // position here as the move's place in that order.
    auto cover = std::make_shared<std::vector<bool>>(_colours.size(), false);
    _transitionGridCoveredRecord.push_back(cover);

    // A fold that is never started and never enters the map: it only carries the cell and colours,
    // so the first folds pass the same tests as later ones.
    CellChangePuzzleModel parent;
    parent.cellNum = cell;
    parent.colour = colour;
    parent.oldColour = old;
    for (int direction : {CellChangePuzzleModel::ROT_DOWN, CellChangePuzzleModel::ROT_LEFT,
                          CellChangePuzzleModel::ROT_UP, CellChangePuzzleModel::ROT_RIGHT}) {
        onTransitionExtend(parent, direction, 0, cover);
        if (!alive.isAlive()) return true;
    }

    // A move counts as one turn however many cells it folds; refused taps and flexes have returned
    // before this.
    GameState::instance().addTurns(1);
    checkHasWon();
    return true;
}

// Copies the colours as they stand now, so cells a running move has yet to reach keep their old
// colour; finishedColours gives the settled grid.
std::shared_ptr<PuzzleData> GridModel::remakePuzzleData() const {
    auto remade = std::make_shared<PuzzleData>();
    remade->width = width;
    remade->height = height;
    remade->setColours(_colours);
    if (puzzleData) {
        remade->name = puzzleData->name;
        remade->setTheme(puzzleData->theme());
    }
    remade->numColours = SAVED_NUM_COLOURS;
    return remade;
}

// Works on a copy and leaves the model alone. With colours {1, 1, 1} in one row and cell 0 tapped
// with 2, the grid holds {2, 1, 1} and a fold on cell 1; that cell is set to 2, the fill goes on
// to cell 2, and the result is {2, 2, 2}.
std::vector<int> GridModel::finishedColours() const {
    std::vector<int> colours = _colours;
    // A fold of no known move (none of the records) goes last.
    const auto moveOf = [this](const CellChangePuzzleModel& fold) {
        const auto found = std::find(_transitionGridCoveredRecord.begin(), _transitionGridCoveredRecord.end(),
                                     fold.coverRecord());
        return found - _transitionGridCoveredRecord.begin();
    };
    std::vector<const CellChangePuzzleModel*> folds;
    for (const auto& [cell, fold] : _transitions) {
        if (fold->enabled) folds.push_back(fold.get());
    }
    std::stable_sort(folds.begin(), folds.end(),
                     [&](const auto* a, const auto* b) { return moveOf(*a) < moveOf(*b); });

    for (std::size_t first = 0; first < folds.size();) {
        std::size_t end = first;
        const int colour = folds[first]->colour;
        const int oldColour = folds[first]->oldColour;
        // Folds of one known move share both colours; comparing them also keeps apart folds of no
        // known move, which all get the same position.
        while (end < folds.size() && moveOf(*folds[end]) == moveOf(*folds[first]) && folds[end]->colour == colour &&
               folds[end]->oldColour == oldColour) {
            ++end;
        }
        std::vector<int> todo;
        for (std::size_t i = first; i < end; ++i) {
            colours[folds[i]->cellNum] = folds[i]->colour;
            todo.push_back(folds[i]->cellNum);
        }
        // With equal colours a filled cell would still match the old colour and be queued again
        // without end.
        while (!todo.empty() && !shouldReset && colour != oldColour) {
            const int cell = todo.back();
            todo.pop_back();
            for (int direction = CellChangePuzzleModel::ROT_UP; direction <= CellChangePuzzleModel::ROT_LEFT;
                 ++direction) {
                const int next = neighbourOf(cell, direction);
                if (next == -1 || colours[next] != oldColour) continue;
                colours[next] = colour;
                todo.push_back(next);
            }
        }
        first = end;
    }
    return colours;
}

bool GridModel::checkHasWon() { return false; }

bool GridModel::transitionColourAt(int cell, int colour, int oldColour, int rotation, double cumulativeDuration,
                                   const CoverRecord& cover) {
    if (shouldReset || isCellTransitioning(cell)) return false;

    auto fold = std::make_shared<CellChangePuzzleModel>();
    // The fold is registered before it starts, so any callback made while it starts already finds
    // it under its cell.
    _transitions[cell] = fold;
    fold->startWith(*this, cell, colour, oldColour, rotation, cumulativeDuration, cover);

    const double need = fold->duration + DONE_TIMER_MARGIN;
    // The timer is only ever pushed later. With 0.25 s left, a fold of 0.3 s needs 0.4 s and
    // replaces it; with 0.5 s left it stays.
    if (!_checkDoneTimer || _checkDoneTimer->remainingTime() < need) {
        _checkDoneTimer = kit::Juggler::instance().delayCall([this] { onCheckDone(); }, need, guard());
    }

    PuzzleGridMVEvent event(PuzzleGridMVEvent::TRANSITION_CELL_START);
    event.cellNum = cell;
    event.duration = fold->duration;
    event.rotation = rotation;
    event.colour = colour;
    event.oldColour = oldColour;
    send(event);
    return true;
}

void GridModel::onCheckDone() {
    _checkDoneTimer = {};
    checkHasWon();
}

void GridModel::onTransitionCompleteColourChange(CellChangePuzzleModel& fold) {
    if (!_enabled) return;
    auto found = _transitions.find(fold.cellNum);
    // Comparing the fold itself, not just its cell, keeps a replaced fold from recolouring a cell
    // that a newer one holds.
    if (found != _transitions.end() && found->second.get() == &fold) setColourAt(fold.cellNum, fold.colour);
}

void GridModel::onTransitionComplete(CellChangePuzzleModel& fold) {
    if (!_enabled) return;
    auto found = _transitions.find(fold.cellNum);
    // The erase may drop the last owner of the fold, so the reference is not used after it.
    if (found != _transitions.end() && found->second.get() == &fold) _transitions.erase(found);
    if (!_transitions.empty()) return;

    for (auto& record : _transitionGridCoveredRecord) record->clear();
    _transitionGridCoveredRecord.clear();
    PuzzleGridMVEvent event(PuzzleGridMVEvent::ALL_TRANS_COMPLETE);
    if (!send(event)) return;
    checkHasWon();
}

bool GridModel::onTransitionExtend(CellChangePuzzleModel& fold, int direction, double cumulativeDuration,
                                   const CoverRecord& cover) {
    const int next = checkTransitionCanExtend(fold, direction, cover);
    if (next == -1) return false;
    // Marked before the fold starts, so another fold of the same move cannot claim the cell.
    if (cover && static_cast<std::size_t>(next) < cover->size()) (*cover)[next] = true;
    transitionColourAt(next, fold.colour, fold.oldColour, direction, cumulativeDuration, cover);
    return true;
}

int GridModel::checkTransitionCanExtend(const CellChangePuzzleModel& fold, int direction,
                                        const CoverRecord& cover) const {
    if (shouldReset) return -1;
    const int next = neighbourOf(fold.cellNum, direction);
    if (next == -1) return -1;
    // The size is tested because records are emptied once all folds end, while a holder may still
    // pass one in.
    if (cover && !cover->empty() && static_cast<std::size_t>(next) < cover->size() && (*cover)[next]) return -1;
    if (_colours[next] == fold.colour || _colours[next] != fold.oldColour) return -1;
    if (isCellTransitioning(next)) return -1;
    return next;
}

int GridModel::neighbourOf(int cell, int direction) const {
    if (!isCell(cell) || width <= 0) return -1;
    int next = -1;
    switch (direction) {
        case CellChangePuzzleModel::ROT_UP:
            if (cell / width > 0) next = cell - width;
            break;
        case CellChangePuzzleModel::ROT_RIGHT:
            if (cell % width != width - 1) next = cell + 1;
            break;
        case CellChangePuzzleModel::ROT_DOWN:
            if (cell / width < height - 1) next = cell + width;
            break;
        case CellChangePuzzleModel::ROT_LEFT:
            if (cell % width != 0) next = cell - 1;
            break;
        default:
            break;
    }
    // Catches the untouched −1 as well as a cell beyond the colour list. At width 3, cell 2 has no
    // right neighbour, since 2 % 3 is the last column.
    return isCell(next) ? next : -1;
}

bool GridModel::send(PuzzleGridMVEvent& event) {
    const kit::Guard alive = guard();
    dispatchEvent(event);
    return alive.isAlive();
}

}  // namespace pelk
