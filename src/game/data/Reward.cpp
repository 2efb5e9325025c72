/*
 * Grades move counts, testing gold before silver: with 5 and 8, 6 moves pass.
 */
#include "game/data/Reward.h"

namespace pelk {

Reward gradeMoves(int moves, int gold, int silver) {
    if (moves <= gold) return Reward::PERFECT;
    if (moves <= silver) return Reward::PASSED;
    return Reward::NOT_PASSED;
}

Reward rewardForBest(int best, int gold, int silver) {
    // Without this test 0 would grade as perfect.
    return best == 0 ? Reward::NONE : gradeMoves(best, gold, silver);
}

}  // namespace pelk
