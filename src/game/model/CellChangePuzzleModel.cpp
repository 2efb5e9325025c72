/*
 * Runs one cell's share of a spreading colour change as a timed sequence. startWith sets the
 * timing and joins the animation clock, advanceTime turns elapsed time into quarters, and
 * processQuarter sends quarters 2, 3 and 4 through tryStage to onCheckExtend, at once or after a
 * random delay. The third finished try takes the fold off the clock and reports completion to the
 * grid model. The colour change and onTransitionExtend may stop the fold, so `enabled` is tested
 * again after both.
 */
#include "game/model/CellChangePuzzleModel.h"

#include <algorithm>
#include <cmath>

#include "game/model/GridModel.h"
#include "kit/anim/Juggler.h"
#include "kit/util/Random.h"

namespace pelk {

void CellChangePuzzleModel::startWith(GridModel& model, int cell, int colour, int oldColour, int rotation,
                                      double cumulativeDuration, CoverRecord cover, double animTimeMax,
                                      bool forceFast, int changeMode) {
    _numChecked = 0;
    _gridCovered = std::move(cover);
    this->changeMode = changeMode;
    _animTimeMax = animTimeMax;
    _callback = &model;
    _callbackAlive = model.guard();
    cellNum = cell;
    this->colour = colour;
    this->oldColour = oldColour;
    this->rotation = rotation;
    duration = getNewDuration(cumulativeDuration);
    // Squaring shortens the time further: 0.7 becomes 0.56 squared, about 0.31 seconds.
    if (forceFast) duration = std::pow(0.8 * duration, 2);
    _timeDone = 0;
    _intervalCount = -1;
    _intervalTime = duration * 0.25;
    _cumulativeDuration = cumulativeDuration;
    _delayCalls.clear();
    _isStarted = true;
    kit::Juggler::instance().add(shared_from_this());
}

// Falls along a square root, so the speed-up is strongest early: with a maximum of 4, a total of 0
// gives 0.7, 1 gives 0.365, and 4 or more gives 0.03.
double CellChangePuzzleModel::getNewDuration(double cumulativeDuration) const {
    if (_animTimeMax <= 0) return ANIM_DUR_END;
    const double cut = std::clamp(cumulativeDuration, 0.0, _animTimeMax);
    return ANIM_DUR_START + (ANIM_DUR_END - ANIM_DUR_START) * std::sqrt(cut / _animTimeMax);
}

void CellChangePuzzleModel::advanceTime(double time) {
    if (!enabled || !_isStarted) return;
    _timeDone += time;
    // Quarters past the right try do nothing, so a very long frame need not walk them.
    const double quarters = _intervalTime > 0 ? std::floor(_timeDone / _intervalTime) : 5;
    const int last = static_cast<int>(std::min(quarters, 5.0));
    // A handler may drop the model and with it this fold: stay alive to the end of the step.
    auto self = shared_from_this();
    while (_intervalCount < last && enabled && _numChecked < 3) {
        ++_intervalCount;
        processQuarter(_intervalCount);
    }
}

void CellChangePuzzleModel::processQuarter(int index) {
    if (index < MOVE_LEFT || index > MOVE_RIGHT) return;
    GridModel* grid = model();
    if (!grid) return;

    // Counts the directions the grid would accept now; with none or one the try runs at once, with
    // two or three it is put off.
    int accepted = 0;
    for (int stage : {MOVE_LEFT, MOVE_UP, MOVE_RIGHT}) {
        if (grid->checkTransitionCanExtend(*this, directionFor(rotation, stage), nullptr) != -1) ++accepted;
    }
    const double delayFactor = accepted == 2 ? 0.5 : accepted == 3 ? 1.0 : 0.0;

    if (index == MOVE_RIGHT) {
        grid->onTransitionCompleteColourChange(*this);
        if (!enabled) return;
    }
    tryStage(index, delayFactor);
}

void CellChangePuzzleModel::tryStage(int stage, double delayFactor) {
    if (delayFactor == 0) {
        onCheckExtend(stage);
        return;
    }
    const double delay = _intervalTime * delayFactor * TRANS_DELAY_RAND * kit::Random::uniform();
    _delayCalls.push_back(kit::Juggler::instance().delayCall(
        [this, stage] {
            // The try may drop the model and with it this fold: stay alive to its end.
            auto self = shared_from_this();
            if (enabled) onCheckExtend(stage);
        },
        delay, kit::Guard(weak_from_this())));
}

void CellChangePuzzleModel::onCheckExtend(int stage) {
    GridModel* grid = model();
    if (!grid) return;
    grid->onTransitionExtend(*this, directionFor(rotation, stage), _cumulativeDuration + duration * stage * 0.25,
                             _gridCovered);
    if (!enabled) return;
    // Put-off tries can finish out of stage order, so the end is found by counting, not by seeing
    // MOVE_RIGHT.
    ++_numChecked;
    if (_numChecked < 3) return;
    kit::Juggler::instance().remove(this);
    if (GridModel* attached = model()) attached->onTransitionComplete(*this);
}

// startWith does not set `enabled` again, so a stopped fold cannot be restarted.
void CellChangePuzzleModel::stop() {
    _delayCalls.clear();
    kit::Juggler::instance().remove(this);
    _callback = nullptr;
    _callbackAlive = {};
    enabled = false;
}

int CellChangePuzzleModel::directionFor(int rotation, int stage) {
    // Codes run clockwise from 1 to 4 and wrap: rotation 1 has 4 on its left, and rotation 4 has 1
    // on its right.
    if (rotation < ROT_UP || rotation > ROT_LEFT) return 0;
    switch (stage) {
        case MOVE_LEFT: return (rotation + 2) % 4 + 1;
        case MOVE_UP: return rotation;
        case MOVE_RIGHT: return rotation % 4 + 1;
        default: return 0;
    }
}

GridModel* CellChangePuzzleModel::model() const {
    if (!_callback || !_callbackAlive.isAlive()) return nullptr;
    return _callback;
}

}  // namespace pelk
