/*
 * Refolds one puzzle into the next with area codes in place of colours: a code above 0 marks a
 * cell still to fold, 0 one that is finished. radialTransitionTo numbers the one-colour areas of
 * the target, clears the start cell and sends folds out from it. The base class spreads folds
 * inside an area, whose cells share a code; where it refuses, a delayed jump may enter the next
 * area. When the running folds are used up, the base class calls checkHasWon, which reports the
 * end once the codes are all 0.
 */
#include "game/model/GridTransitionModel.h"

#include <algorithm>

#include "game/events/PuzzleGridMVEvent.h"
#include "kit/anim/Juggler.h"

namespace pelk {

bool GridTransitionModel::initWithData(std::shared_ptr<PuzzleData> puzzle) {
    GridModel::initWithData(std::move(puzzle));
    // Copied before the list is zeroed: getStaticColourAt answers from this copy until a cell has
    // refolded.
    _startColours = _colours;
    std::fill(_colours.begin(), _colours.end(), 0);
    _endColours.clear();
    transitioningNodes.clear();
    _waitingDelays.clear();
    _isStarted = false;
    return true;
}

void GridTransitionModel::dispose() {
    _waitingDelays.clear();
    GridModel::dispose();
}

void GridTransitionModel::radialTransitionTo(std::shared_ptr<PuzzleData> puzzle, int startX, int startY,
                                             double startDuration) {
    nextPuzzleData = std::move(puzzle);
    // Cell numbers index both colour lists, so the target is read with the width of the puzzle
    // being left.
    _endColours = nextPuzzleData ? nextPuzzleData->colours() : std::vector<int>{};
    _isSameTheme = nextPuzzleData && puzzleData && nextPuzzleData->theme() == puzzleData->theme();
    _isStarted = true;
    buildAreas();

    if (startX < 0 || startY < 0 || startX >= width || startY >= height) return;
    const int seed = startX + startY * width;
    if (!isCell(seed)) return;
    const int seedArea = _colours[seed];

    const kit::Guard alive = guard();
    // The start cell changes at once, without a fold. The parent below is never started and only
    // carries the area code to the four neighbours.
    setColourAt(seed, 0);
    if (!alive.isAlive()) return;

    CellChangePuzzleModel parent;
    parent.cellNum = seed;
    parent.colour = 0;
    parent.oldColour = seedArea;
    for (int direction : {CellChangePuzzleModel::ROT_DOWN, CellChangePuzzleModel::ROT_LEFT,
                          CellChangePuzzleModel::ROT_UP, CellChangePuzzleModel::ROT_RIGHT}) {
        onTransitionExtend(parent, direction, startDuration, nullptr);
        if (!alive.isAlive()) return;
    }
    // A grid of one area and one cell has nothing to fold.
    if (!isTransitioning() && _waitingDelays.empty()) checkHasWon();
}

// A flood fill with its own stack. During the fill 0 means not yet numbered, and giving the code
// on pushing keeps a cell from being pushed twice. A target that is one row of 2, 2, 3, 2 becomes
// 1, 1, 2, 3: the last cell has the colour of the first two but does not touch them, so it is an
// area of its own.
void GridTransitionModel::buildAreas() {
    std::fill(_colours.begin(), _colours.end(), 0);
    _numAreas = 0;
    std::vector<int> pending;
    for (int first = 0; isCell(first); ++first) {
        if (_colours[first] != 0) continue;
        const int code = ++_numAreas;
        const int colour = endColourAt(first);
        _colours[first] = code;
        pending.assign(1, first);
        while (!pending.empty()) {
            const int cell = pending.back();
            pending.pop_back();
            for (int direction = CellChangePuzzleModel::ROT_UP; direction <= CellChangePuzzleModel::ROT_LEFT;
                 ++direction) {
                const int next = neighbourOf(cell, direction);
                if (next != -1 && _colours[next] == 0 && endColourAt(next) == colour) {
                    _colours[next] = code;
                    pending.push_back(next);
                }
            }
        }
    }
}

int GridTransitionModel::getStaticColourAt(int cell) const {
    if (!_isStarted || (isCell(cell) && _colours[cell] != 0)) return startColourAt(cell);
    return endColourAt(cell);
}

bool GridTransitionModel::checkHasWon() {
    if (isTransitioning()) return false;
    // The folds can run out while jumps are still waiting; the codes left above 0 then hold the
    // event back.
    if (std::all_of(_colours.begin(), _colours.end(), [](int code) { return code == 0; })) {
        PuzzleGridMVEvent event(PuzzleGridMVEvent::TRANS_COMPLETE);
        send(event);
    }
    return false;
}

bool GridTransitionModel::onTransitionExtend(CellChangePuzzleModel& fold, int direction, double cumulativeDuration,
                                             const CoverRecord& cover) {
    if (GridModel::onTransitionExtend(fold, direction, cumulativeDuration, cover)) return true;
    const int next = checkTransitionCanExtendTrans(fold, direction);
    if (next == -1) return false;

    // A fold of 0.3 s makes the jump wait 2.1 * 0.3 = 0.63 s; the unstarted parent of the start
    // cell gives 0.2 s.
    const double delay = fold.isStarted() ? JUMP_DELAY_FACTOR * fold.duration : SEED_JUMP_DELAY;
    const int id = ++_nextJumpId;
    auto call = kit::Juggler::instance().delayCall(
        [this, id, next, direction, cumulativeDuration] { onJump(id, next, direction, cumulativeDuration); }, delay,
        guard());
    _waitingDelays.push_back({id, std::move(call)});
    return true;
}

int GridTransitionModel::checkTransitionCanExtendTrans(const CellChangePuzzleModel& fold, int direction) const {
    const int next = neighbourOf(fold.cellNum, direction);
    if (next == -1 || _colours[next] == 0 || isCellTransitioning(next)) return -1;
    return next;
}

void GridTransitionModel::onJump(int id, int cell, int direction, double cumulativeDuration) {
    if (!_enabled || !isCell(cell)) return;
    if (isCellTransitioning(cell) || _colours[cell] == 0) return;
    _waitingDelays.erase(std::remove_if(_waitingDelays.begin(), _waitingDelays.end(),
                                        [id](const Jump& jump) { return jump.id == id; }),
                         _waitingDelays.end());
    const int area = _colours[cell];
    // Several jumps can aim at one area; the first to land starts its fold and later ones end
    // here.
    if (std::find(transitioningNodes.begin(), transitioningNodes.end(), area) != transitioningNodes.end()) return;
    transitioningNodes.push_back(area);
    transitionColourAt(cell, 0, area, direction, cumulativeDuration, nullptr);
}

bool GridTransitionModel::transitionColourAt(int cell, int colour, int oldColour, int rotation,
                                             double cumulativeDuration, const CoverRecord&) {
    if (isCellTransitioning(cell)) return false;

    const bool keepsColour = endColourAt(cell) == startColourAt(cell);
    auto fold = std::make_shared<CellChangePuzzleModel>();
    _transitions[cell] = fold;
    fold->startWith(*this, cell, colour, oldColour, rotation, cumulativeDuration, nullptr, ANIM_TIME_MAX,
                    _isSameTheme && keepsColour);

    // A cell with the same colour and theme before and after still gets a fold, so the wave passes
    // through it, but no start event is sent.
    if (!_isSameTheme || !keepsColour) {
        PuzzleGridMVEvent event(PuzzleGridMVEvent::TRANSITION_CELL_START);
        event.cellNum = cell;
        event.duration = fold->duration;
        event.rotation = fold->rotation;
        // Listeners get real colours from the two lists, since the parameters hold only 0 and an
        // area code.
        event.colour = endColourAt(cell);
        event.oldColour = startColourAt(cell);
        event.changeMode = 0;
        send(event);
    }
    return true;
}

int GridTransitionModel::startColourAt(int cell) const {
    return cell >= 0 && static_cast<std::size_t>(cell) < _startColours.size() ? _startColours[cell] : 0;
}

int GridTransitionModel::endColourAt(int cell) const {
    return cell >= 0 && static_cast<std::size_t>(cell) < _endColours.size() ? _endColours[cell] : 0;
}

}  // namespace pelk
