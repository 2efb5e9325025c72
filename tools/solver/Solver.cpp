/*
 * Finds winning tap sequences by depth-first search under a move bound, working on regions instead
 * of cells. The constructor condenses the board into regions of one colour and their adjacency as
 * 64-bit masks. A state is then one colour per original region; merges are not stored but
 * recomputed by components at each node. run raises the bound step by step, while search prunes
 * with lowerBound and the table of failed states. The path, node count, budget and table are
 * members shared by the whole recursion, so a Solver can run only one search at a time.
 */
#include "Solver.h"

#include <algorithm>
#include <bit>

namespace pelk::tools {

namespace {

// One past the last region index, so it cannot be mistaken for a region when passed as lastId or
// stored in a key.
constexpr int NO_MOVE = Solver::MAX_REGIONS;

// The mask must not be zero. The loops below pair this with m &= m - 1, which clears the bit just
// read: 0b10100 yields 2, then 4.
int lowestBit(std::uint64_t mask) { return std::countr_zero(mask); }

}  // namespace

// The current regions of a state: connected sets of original regions of one colour, in order of their first region.
struct Solver::Components {
    // Only the first count entries of mask, border, linked and colour are meaningful; components()
    // does not reset the rest.
    int count = 0;
    std::array<std::uint64_t, MAX_REGIONS> mask{};
    std::array<std::uint64_t, MAX_REGIONS> border{};   // original regions next to the component
    std::array<std::uint64_t, MAX_REGIONS> linked{};   // neighbouring components, by component index
    std::array<std::uint8_t, MAX_REGIONS> colour{};
    std::array<std::int8_t, MAX_REGIONS> of{};         // component of each original region
    std::uint32_t coloursPresent = 0;
};

Solver::Solver(const Board& board) : _board(board) {
    const int w = board.width();
    const int h = board.height();
    // -1 stands for a cell without paper or one not yet reached. Regions are numbered in row-major
    // order of their first cell.
    std::vector<int> regionOf(static_cast<std::size_t>(w * h), -1);
    for (int cell = 0; cell < w * h; ++cell) {
        const int colour = board.cells()[static_cast<std::size_t>(cell)];
        if (colour == 0 || regionOf[static_cast<std::size_t>(cell)] >= 0) continue;
        const int region = static_cast<int>(_regionCell.size());
        _regionCell.push_back(cell);
        std::vector<int> stack{cell};
        regionOf[static_cast<std::size_t>(cell)] = region;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int x = c % w;
            const int y = c / w;
            const int neighbours[4][2] = {{x, y + 1}, {x - 1, y}, {x, y - 1}, {x + 1, y}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int next = n[1] * w + n[0];
                if (regionOf[static_cast<std::size_t>(next)] >= 0) continue;
                if (board.cells()[static_cast<std::size_t>(next)] != colour) continue;
                regionOf[static_cast<std::size_t>(next)] = region;
                stack.push_back(next);
            }
        }
    }
    _regionCount = static_cast<int>(_regionCell.size());
    // Taps land near the middle of their region's board rather than in its corner: the hints point there.
    _tapCell = _regionCell;
    // Larger than the distances compared with it, so the first cell of a region replaces it.
    _tapDistance.assign(_regionCell.size(), 1 << 30);
    for (int cell = 0; cell < w * h; ++cell) {
        const int region = regionOf[static_cast<std::size_t>(cell)];
        if (region < 0) continue;
        // Doubling the coordinates keeps the centre a whole number: a width of 4 gives -3, -1, 1,
        // 3 and a width of 5 gives -4, -2, 0, 2, 4. On a tie the earlier cell stays.
        const int dx = 2 * (cell % w) - (w - 1);
        const int dy = 2 * (cell / w) - (h - 1);
        if (dx * dx + dy * dy < _tapDistance[static_cast<std::size_t>(region)]) {
            _tapDistance[static_cast<std::size_t>(region)] = dx * dx + dy * dy;
            _tapCell[static_cast<std::size_t>(region)] = cell;
        }
    }
    _highestColour = board.highestColour();
    // This must come before the arrays and masks are filled, since a region beyond the limit would
    // have no slot or bit. Colours stop at 15 because keyOf packs each into 4 bits and byColour
    // has 16 slots.
    if (_regionCount > MAX_REGIONS || _highestColour > 15) {
        _tooLarge = true;
        return;
    }
    for (int r = 0; r < _regionCount; ++r) {
        _start[static_cast<std::size_t>(r)] =
            static_cast<std::uint8_t>(board.cells()[static_cast<std::size_t>(_regionCell[static_cast<std::size_t>(r)])]);
    }
    for (int cell = 0; cell < w * h; ++cell) {
        const int a = regionOf[static_cast<std::size_t>(cell)];
        if (a < 0) continue;
        const int x = cell % w;
        const int y = cell / w;
        // Looking right and down meets each pair of touching cells once; setting both bits keeps
        // the adjacency symmetric.
        const int right = x + 1 < w ? regionOf[static_cast<std::size_t>(cell + 1)] : -1;
        const int down = y + 1 < h ? regionOf[static_cast<std::size_t>(cell + w)] : -1;
        for (int b : {right, down}) {
            if (b < 0 || b == a) continue;
            _adjacent[static_cast<std::size_t>(a)] |= 1ull << b;
            _adjacent[static_cast<std::size_t>(b)] |= 1ull << a;
        }
    }
    // Paper in one piece: then some optimal solution merges on every move, so a region only takes a neighbour's
    // colour. Pieces apart need moves that merge nothing, so every colour stays open there.
    if (_regionCount > 0) {
        // Floods outward from region 0; the paper is in one piece when the flood reaches every
        // region.
        std::uint64_t reached = 1;
        std::uint64_t frontier = 1;
        while (frontier) {
            std::uint64_t next = 0;
            for (std::uint64_t f = frontier; f; f &= f - 1) next |= _adjacent[static_cast<std::size_t>(lowestBit(f))];
            next &= ~reached;
            reached |= next;
            frontier = next;
        }
        _connected = std::popcount(reached) == _regionCount;
    }
}

Solver::~Solver() = default;

void Solver::components(const State& state, Components& out) const {
    std::array<std::uint64_t, 16> byColour{};
    for (int r = 0; r < _regionCount; ++r) byColour[state[static_cast<std::size_t>(r)]] |= 1ull << r;
    out.count = 0;
    out.coloursPresent = 0;
    // Shifting a 64-bit value by 64 is undefined, so a full set of regions needs its own case.
    // Three regions give 0b111.
    std::uint64_t remaining = _regionCount == 64 ? ~0ull : ((1ull << _regionCount) - 1);
    while (remaining) {
        const int first = lowestBit(remaining);
        const std::uint8_t colour = state[static_cast<std::size_t>(first)];
        std::uint64_t comp = 1ull << first;
        std::uint64_t frontier = comp;
        std::uint64_t border = 0;
        while (frontier) {
            std::uint64_t next = 0;
            for (std::uint64_t f = frontier; f; f &= f - 1) next |= _adjacent[static_cast<std::size_t>(lowestBit(f))];
            // The border is collected before filtering by colour, so it also takes in regions that
            // join the component; those are removed when it is stored.
            border |= next;
            next &= byColour[colour] & ~comp;
            comp |= next;
            frontier = next;
        }
        // Starting from the lowest remaining region makes the numbering depend on the state alone,
        // and lets a component be named by its lowest region.
        const int k = out.count++;
        out.mask[static_cast<std::size_t>(k)] = comp;
        out.border[static_cast<std::size_t>(k)] = border & ~comp;
        out.colour[static_cast<std::size_t>(k)] = colour;
        out.coloursPresent |= 1u << colour;
        for (std::uint64_t m = comp; m; m &= m - 1) out.of[static_cast<std::size_t>(lowestBit(m))] = static_cast<std::int8_t>(k);
        remaining &= ~comp;
    }
    // This needs a second pass, because a border region can belong to a component that was
    // numbered later.
    for (int k = 0; k < out.count; ++k) {
        std::uint64_t linked = 0;
        for (std::uint64_t b = out.border[static_cast<std::size_t>(k)]; b; b &= b - 1) {
            linked |= 1ull << out.of[static_cast<std::size_t>(lowestBit(b))];
        }
        out.linked[static_cast<std::size_t>(k)] = linked;
    }
}

// Two bounds, each a claim the cross-check test keeps honest: a move takes one colour off the board at most, and
// a move merges a set of diameter at most 2, so it shortens any distance in the region graph by 2 at most (pieces
// of paper apart are flooded by separate moves, so their bounds add up).
int Solver::lowerBound(const Components& comps) const {
    // Four colours on the board need at least 3 moves.
    const int colourBound = std::max(0, std::popcount(comps.coloursPresent) - 1);
    std::array<int, MAX_REGIONS> pieceDiameter{};  // by the first component of each piece
    for (int k = 0; k < comps.count; ++k) {
        std::uint64_t reached = 1ull << k;
        std::uint64_t frontier = reached;
        int eccentricity = 0;
        while (true) {
            std::uint64_t next = 0;
            for (std::uint64_t f = frontier; f; f &= f - 1) next |= comps.linked[static_cast<std::size_t>(lowestBit(f))];
            next &= ~reached;
            if (!next) break;
            reached |= next;
            frontier = next;
            ++eccentricity;
        }
        // Components of one piece reach the same set, so they share the slot of its lowest member,
        // and the largest eccentricity there is the piece's diameter.
        auto& diameter = pieceDiameter[static_cast<std::size_t>(lowestBit(reached))];
        diameter = std::max(diameter, eccentricity);
    }
    int distanceBound = 0;
    // Halves are rounded up: six components in a row have diameter 5 and need 3 moves. A lone
    // component and an unused slot both add 0.
    for (int k = 0; k < comps.count; ++k) distanceBound += (pieceDiameter[static_cast<std::size_t>(k)] + 1) / 2;
    return std::max(colourBound, distanceBound);
}

TranspositionTable::Key Solver::keyOf(const State& state, int lastId) const {
    TranspositionTable::Key key;
    for (int r = 0; r < _regionCount; ++r) {
        // Each word holds 16 regions of 4 bits: region 18 with colour 5 goes into word 1, shifted
        // left by 8.
        key.colours[static_cast<std::size_t>(r / 16)] |= static_cast<std::uint64_t>(state[static_cast<std::size_t>(r)])
                                                         << ((r % 16) * 4);
    }
    key.context = static_cast<std::uint8_t>(lastId);
    return key;
}

// The mask must be one component: a tap on any of its cells is then the same move, which leaves
// the choice free for the cell nearest the middle.
int Solver::tapCellOf(std::uint64_t mask) const {
    int best = lowestBit(mask);
    for (std::uint64_t m = mask; m; m &= m - 1) {
        const int r = lowestBit(m);
        if (_tapDistance[static_cast<std::size_t>(r)] < _tapDistance[static_cast<std::size_t>(best)]) best = r;
    }
    return _tapCell[static_cast<std::size_t>(best)];
}

// Once set, _aborted stays set until the next run, so the whole recursion unwinds. A limit of 0
// means none.
bool Solver::budgetExhausted() {
    if (_aborted) return true;
    if (_budget.maxNodes && _nodes >= _budget.maxNodes) _aborted = true;
    // The clock is read only at every 1024th node, so a time limit can be overrun by the nodes in
    // between.
    if (_budget.maxSeconds > 0 && (_nodes & 1023) == 0) {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - _started;
        if (spent.count() >= _budget.maxSeconds) _aborted = true;
    }
    return _aborted;
}

int Solver::rootLowerBound() const {
    // The constructor left the start state unfilled in this case, so 0 is the only bound it can
    // give.
    if (_tooLarge) return 0;
    Components comps;
    components(_start, comps);
    return lowerBound(comps);
}

// Moves whose regions neither overlap nor touch commute; of the two orders only the one whose later move has the
// higher first region is searched. The table is keyed by the state and that last region, since what is searched
// from a state depends on it.
bool Solver::search(const State& state, int lastId, int depth, int bound) {
    ++_nodes;
    // False here means unknown, not failed; callers tell the two apart by _aborted.
    if (budgetExhausted()) return false;
    Components comps;
    components(state, comps);
    // This also accepts a board without paper. It comes before the bound test, so a win on the
    // last allowed move counts.
    if (std::popcount(comps.coloursPresent) <= 1) return true;
    const int remaining = bound - depth;
    // With bound 5 at depth 3, 2 moves remain, and a lower bound of 3 ends the branch. An
    // unfinished board needs at least 1, so the recursion cannot go past the bound.
    if (lowerBound(comps) > remaining) return false;
    const TranspositionTable::Key key = keyOf(state, lastId);
    // A state that failed with 4 moves left also fails with 3, but must be searched again with 5.
    if (_failed.find(key) >= remaining) return false;

    std::uint64_t lastMerged = 0;
    // The component as it stands after the last move, including the neighbours that move merged
    // in.
    if (lastId != NO_MOVE) lastMerged = comps.mask[static_cast<std::size_t>(comps.of[static_cast<std::size_t>(lastId)])];

    // On the stack: a search makes millions of these lists, and heap churn is what the sanitizers pay most for.
    struct Move {
        std::uint8_t comp;
        std::uint8_t colour;
        std::uint8_t merged;
    };
    std::array<Move, MAX_REGIONS * 15> moves;
    std::size_t moveCount = 0;
    for (int k = 0; k < comps.count; ++k) {
        const std::uint64_t mask = comps.mask[static_cast<std::size_t>(k)];
        const int id = lowestBit(mask);
        // If the last move was on region 7, a component starting at region 3 that neither contains
        // nor touches the merged area is skipped: playing 3 before 7 is the order that gets
        // searched.
        if (lastId != NO_MOVE && id < lastId && !(mask & lastMerged) &&
            !(comps.border[static_cast<std::size_t>(k)] & lastMerged)) {
            continue;
        }
        std::array<int, 16> neighboursOfColour{};
        for (std::uint64_t l = comps.linked[static_cast<std::size_t>(k)]; l; l &= l - 1) {
            ++neighboursOfColour[comps.colour[static_cast<std::size_t>(lowestBit(l))]];
        }
        for (int c = 1; c <= _highestColour; ++c) {
            if (c == comps.colour[static_cast<std::size_t>(k)]) continue;
            if (_connected && neighboursOfColour[static_cast<std::size_t>(c)] == 0) continue;
            // Bigger merges first, in a stable order: the search meets a solution sooner, and results repeat.
            const Move move{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(c),
                            static_cast<std::uint8_t>(neighboursOfColour[static_cast<std::size_t>(c)])};
            std::size_t at = moveCount++;
            // The strict comparison keeps equal merges in the order they were generated: sizes 2,
            // 3, 2 become 3, 2, 2 with the first 2 still ahead.
            for (; at > 0 && moves[at - 1].merged < move.merged; --at) moves[at] = moves[at - 1];
            moves[at] = move;
        }
    }

    for (std::size_t i = 0; i < moveCount; ++i) {
        const Move& move = moves[i];
        const std::uint64_t mask = comps.mask[static_cast<std::size_t>(move.comp)];
        State next = state;
        // All original regions of the component are recoloured; the merge with its neighbours
        // appears when components() runs on the new state.
        for (std::uint64_t m = mask; m; m &= m - 1) next[static_cast<std::size_t>(lowestBit(m))] = static_cast<std::uint8_t>(move.colour);
        const int id = lowestBit(mask);
        const int cell = tapCellOf(mask);
        _path.push_back({cell % _board.width(), cell / _board.width(), move.colour});
        // On a win the path is left as it is, so run can copy the complete solution.
        if (search(next, id, depth + 1, bound)) return true;
        _path.pop_back();
        if (_aborted) return false;
    }
    // Recorded only after all moves were tried; a failure cut short by the budget would otherwise
    // pass as proof in later passes.
    if (!_aborted) _failed.raise(key, remaining);
    return false;
}

SearchResult Solver::run(int fromBound, int toBound, const SearchBudget& budget) {
    SearchResult result;
    _started = std::chrono::steady_clock::now();
    _budget = budget;
    _aborted = false;
    _nodes = 0;
    _failed.clear();
    if (_tooLarge) {
        result.outcome = SearchOutcome::TooLarge;
        return result;
    }
    result.outcome = SearchOutcome::Impossible;
    // The first bound that wins is the optimum as long as fromBound does not exceed it. The table
    // survives from one bound to the next, since its entries hold the moves left, while nodes and
    // time add up over all passes.
    for (int bound = fromBound; bound <= toBound; ++bound) {
        _path.clear();
        if (search(_start, NO_MOVE, 0, bound)) {
            result.outcome = SearchOutcome::Solved;
            result.solution = _path;
            result.moves = static_cast<int>(_path.size());
            break;
        }
        if (_aborted) {
            result.outcome = SearchOutcome::OutOfBudget;
            break;
        }
    }
    result.nodes = _nodes;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    _failed.clear();
    return result;
}

SearchResult Solver::solveOptimal(const SearchBudget& budget, int maxDepth) {
    // When the lower bound is 6 and maxDepth 4, one pass at 4 still runs and is pruned at the
    // root, giving Impossible.
    return run(std::min(rootLowerBound(), maxDepth), maxDepth, budget);
}

SearchResult Solver::searchWithin(int depth, const SearchBudget& budget) {
    // No win takes fewer than 0 moves. Passing -1 on to search would report a board that is
    // already won as Solved, because the win test comes before the bound.
    if (depth < 0) {
        SearchResult result;
        result.outcome = _tooLarge ? SearchOutcome::TooLarge : SearchOutcome::Impossible;
        return result;
    }
    // A single pass at this bound answers whether a win within depth moves exists; the one it
    // returns need not be the shortest.
    return run(depth, depth, budget);
}

}  // namespace pelk::tools
