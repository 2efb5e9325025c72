#include <gtest/gtest.h>

#include "game/model/GameState.h"

namespace {

TEST(GameState, countsTurns) {
    auto& state = pelk::GameState::instance();
    state.setTurns(3, false);
    state.addTurns(1);
    EXPECT_EQ(state.getTurns(), 4);
}

}  // namespace
