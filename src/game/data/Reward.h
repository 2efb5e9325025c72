#pragma once

namespace pelk {

// The grade of one result of a puzzle against its gold and silver counts: the fold-down's sticker and sound, the
// result icon on a stage page and what a better result records. The values are the ones a result has always
// been counted by.
enum class Reward { NONE = 0, NOT_PASSED = 1, PASSED = 2, PERFECT = 3 };

// A finished attempt of `moves` moves: perfect at most gold, passed at most silver, else not passed.
Reward gradeMoves(int moves, int gold, int silver);
// A best move count as the progress store keeps it: none for 0 (never solved), else graded as an attempt.
Reward rewardForBest(int best, int gold, int silver);

}  // namespace pelk
