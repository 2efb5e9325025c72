/*
 * Checks how a move count is graded against gold and silver, once as an attempt and once as a
 * stored best.
 */
#include "game/data/Reward.h"

#include <gtest/gtest.h>

namespace {

using pelk::Reward;

TEST(Reward, anAttemptAndABestAreGradedAgainstGoldThenSilver) {
    struct Case {
        int moves;
        Reward attempt;
        Reward best;
    };
    // Gold 3, silver 5.
    const Case cases[] = {
        {0, Reward::PERFECT, Reward::NONE},
        {1, Reward::PERFECT, Reward::PERFECT},
        {3, Reward::PERFECT, Reward::PERFECT},
        {4, Reward::PASSED, Reward::PASSED},
        {5, Reward::PASSED, Reward::PASSED},
        {6, Reward::NOT_PASSED, Reward::NOT_PASSED},
        {255, Reward::NOT_PASSED, Reward::NOT_PASSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // Both limits are inclusive: 3 is PERFECT and 5 still PASSED. Only 0 splits the two
        // functions, since a best of 0 earns NONE.
        EXPECT_EQ(pelk::gradeMoves(c.moves, 3, 5), c.attempt);
        EXPECT_EQ(pelk::rewardForBest(c.moves, 3, 5), c.best);
    }
}

}  // namespace
