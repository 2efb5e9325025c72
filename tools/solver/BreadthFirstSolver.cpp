/*
 * Finds the optimum by expanding whole boards one move at a time, layer by layer, dropping boards
 * already seen.
 */
#include "BreadthFirstSolver.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace pelk::tools {

int BreadthFirstSolver::optimum(const Board& board, std::size_t maxStates) {
    if (board.isWon()) return 0;
    const int highest = board.highestColour();
    std::unordered_set<std::string> seen{board.colourText()};
    std::vector<Board> layer{board};
    for (int depth = 1; !layer.empty(); ++depth) {
        std::vector<Board> next;
        for (const Board& from : layer) {
            for (int y = 0; y < from.height(); ++y) {
                for (int x = 0; x < from.width(); ++x) {
                    for (int colour = 1; colour <= highest; ++colour) {
                        Board to = from;
                        if (!to.tap({x, y, colour})) continue;
                        // All shorter sequences were exhausted in earlier layers, so the first win
                        // met has the minimum length.
                        if (to.isWon()) return depth;
                        if (!seen.insert(to.colourText()).second) continue;
                        // The limit counts distinct boards over all layers, the starting one
                        // included, not just those waiting in the current layer.
                        if (seen.size() > maxStates) return -1;
                        next.push_back(std::move(to));
                    }
                }
            }
        }
        layer = std::move(next);
    }
    return -1;
}

}  // namespace pelk::tools
