#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Board.h"
#include "TranspositionTable.h"

namespace pelk::tools {

// How much a search may spend; 0 means no limit. A node budget keeps results the same on every machine.
struct SearchBudget {
    std::uint64_t maxNodes = 0;
    double maxSeconds = 0;
};

enum class SearchOutcome {
    Solved,        // a solution within the depth was found (for solveOptimal: a proven optimum)
    Impossible,    // proven: no solution within the depth
    OutOfBudget,   // the budget ran out before either was shown
    TooLarge,      // more regions than the search handles
};

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::OutOfBudget;
    int moves = -1;
    std::vector<Tap> solution;
    std::uint64_t nodes = 0;
    double seconds = 0;
};

// Exact search over a board's region graph: iterative deepening with admissible lower bounds, a transposition
// table, and one canonical order for moves that commute. Single-threaded and deterministic. Owned by its caller.
class Solver {
public:
    static constexpr int MAX_REGIONS = 64;

    explicit Solver(const Board& board);
    ~Solver();

    int regionCount() const { return _regionCount; }
    // The lower bound the search starts from.
    int rootLowerBound() const;

    // The fewest moves that win, with one solution, searching depths up to maxDepth.
    SearchResult solveOptimal(const SearchBudget& budget, int maxDepth = 64);
    // A solution of at most depth moves, or the proof that none exists.
    SearchResult searchWithin(int depth, const SearchBudget& budget);

private:
    using State = std::array<std::uint8_t, MAX_REGIONS>;
    struct Components;

    void components(const State& state, Components& out) const;
    int lowerBound(const Components& comps) const;
    bool search(const State& state, int lastId, int depth, int bound);
    TranspositionTable::Key keyOf(const State& state, int lastId) const;
    bool budgetExhausted();
    int tapCellOf(std::uint64_t mask) const;
    SearchResult run(int fromBound, int toBound, const SearchBudget& budget);

    Board _board;
    int _regionCount = 0;
    bool _tooLarge = false;
    bool _connected = true;
    int _highestColour = 0;
    std::vector<int> _regionCell;                 // first cell of each region, row by row
    std::vector<int> _tapCell;                    // each region's cell nearest the middle of the board
    std::vector<int> _tapDistance;                // and its squared distance from the middle, doubled
    std::array<std::uint64_t, MAX_REGIONS> _adjacent{};
    State _start{};

    TranspositionTable _failed;  // remaining depth proven not to win
    std::vector<Tap> _path;
    std::uint64_t _nodes = 0;
    SearchBudget _budget;
    std::chrono::steady_clock::time_point _started;
    bool _aborted = false;
};

}  // namespace pelk::tools
