/*
 * Proves a gold count from both sides: replaying the stored solution shows that gold moves
 * suffice, and an exhaustive search shows that one fewer does not. The cheap checks run first, and
 * each failure leaves its reason.
 */
#include "Certifier.h"

namespace pelk::tools {

Certificate Certifier::certify(const PuzzleFile& puzzle, const SearchBudget& budget) {
    Certificate certificate;
    const Board board = puzzle.board();
    Solver solver(board);
    certificate.regions = solver.regionCount();
    if (!puzzle.gold) {
        certificate.reason = "no gold count";
        return certificate;
    }
    certificate.gold = *puzzle.gold;
    if (static_cast<int>(puzzle.solution.size()) != certificate.gold) {
        certificate.reason = "solution has " + std::to_string(puzzle.solution.size()) + " turns";
        return certificate;
    }
    if (!board.replayWins(puzzle.solution)) {
        certificate.reason = "solution does not win";
        return certificate;
    }
    // For gold 5 this looks for any win in at most 4 moves. For gold 0 the depth is -1, which
    // searchWithin answers without searching.
    const SearchResult shorter = solver.searchWithin(certificate.gold - 1, budget);
    certificate.nodes = shorter.nodes;
    certificate.seconds = shorter.seconds;
    switch (shorter.outcome) {
        case SearchOutcome::Impossible:
            certificate.certified = true;
            break;
        case SearchOutcome::Solved:
            certificate.reason = "wins in " + std::to_string(shorter.moves) + " moves";
            break;
        // Running out proves nothing either way, so the puzzle stays uncertified.
        case SearchOutcome::OutOfBudget:
            certificate.reason = "budget ran out";
            break;
        case SearchOutcome::TooLarge:
            certificate.reason = "too many regions";
            break;
    }
    return certificate;
}

}  // namespace pelk::tools
