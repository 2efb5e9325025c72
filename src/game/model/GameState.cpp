#include "game/model/GameState.h"

namespace pelk {

GameState& GameState::instance() {
    static GameState state;
    return state;
}

void GameState::addTurns(int count, bool shouldSave) { setTurns(_turns + count, shouldSave); }

void GameState::setTurns(int turns, bool /*shouldSave*/) { _turns = turns; }

}  // namespace pelk
