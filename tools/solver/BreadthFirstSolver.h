#pragma once

#include <cstddef>

#include "Board.h"

namespace pelk::tools {

// The reference the solver is checked against: breadth-first over every (cell, colour) move, with no pruning and
// no bounds. Only for small boards.
class BreadthFirstSolver {
public:
    // The fewest moves that win, or -1 when more than maxStates states would be needed to tell.
    static int optimum(const Board& board, std::size_t maxStates = 2'000'000);
};

}  // namespace pelk::tools
