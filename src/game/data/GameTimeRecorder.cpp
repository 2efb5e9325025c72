/*
 * Keeps one start mark for one puzzle at a time; a stop turns the mark into elapsed milliseconds
 * and passes them to the game state.
 */
#include "game/data/GameTimeRecorder.h"

#include "game/model/GameState.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Number.h"

namespace pelk {

namespace {
int clockMilliseconds() { return kit::toInt(kit::RunLoop::instance().getTimer()); }
}  // namespace

void GameTimeRecorder::startPuzzle(const std::string& name) {
    _puzzle = name;
    _startMilliseconds = clockMilliseconds();
    _isTiming = true;
}

double GameTimeRecorder::stopPuzzle(const std::string& name) {
    // A stop before any start, or for a puzzle that another start has replaced, records nothing.
    if (!_isTiming || name != _puzzle) return 0;
    const int elapsed = clockMilliseconds() - _startMilliseconds;
    GameState::instance().addLevelTime(name, elapsed);
    return elapsed;
}

}  // namespace pelk
