/*
 * Checks the solver against a plain breadth-first search on many small boards, then its
 * repeatability and the outcomes it reports when it must give up. The certifier and the puzzle
 * file format are tested on a four-cell board small enough to work out by hand. Boards are lists
 * of colour numbers, row by row, with 0 for a cell without paper.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BreadthFirstSolver.h"
#include "Certifier.h"
#include "PuzzleFile.h"
#include "Solver.h"

namespace pelk::tools {
namespace {

// Small boards from a fixed seed: sizes up to 5 x 4, two to four colours, some with cells without paper.
std::vector<Board> crossCheckBoards() {
    std::mt19937 random(20261227);
    // Gives 0 to n - 1. The plain remainder keeps the boards the same with every standard library,
    // which the standard distributions do not promise.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    std::vector<Board> boards;
    for (int i = 0; i < 320; ++i) {
        const int width = 2 + below(4);
        const int height = 1 + below(4);
        const int colours = 2 + below(3);
        // Every fourth board has holes, each of its cells being left empty with a chance of one in
        // six.
        const bool holes = i % 4 == 3;
        std::vector<int> cells;
        for (int c = 0; c < width * height; ++c) cells.push_back(holes && below(6) == 0 ? 0 : 1 + below(colours));
        boards.emplace_back(width, height, std::move(cells));
    }
    // Shapes that random boards seldom give: a long path, rings, and pieces split by missing paper.
    boards.emplace_back(7, 1, std::vector<int>{1, 2, 3, 1, 3, 2, 1});
    boards.emplace_back(5, 3, std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1});
    boards.emplace_back(5, 5, std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 2, 3, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1,
                                               1, 1});
    boards.emplace_back(5, 1, std::vector<int>{1, 0, 2, 0, 3});
    boards.emplace_back(4, 2, std::vector<int>{1, 2, 0, 2, 2, 1, 0, 3});
    boards.emplace_back(3, 3, std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0});
    return boards;
}

std::string describe(const Board& board) {
    return std::to_string(board.width()) + "x" + std::to_string(board.height()) + " " + board.colourText();
}

TEST(Solver, optimumMatchesUnprunedBreadthFirstSearch) {
    int compared = 0;
    for (const Board& board : crossCheckBoards()) {
        const int expected = BreadthFirstSolver::optimum(board);
        // A negative result means the reference search has no optimum to compare with, so the
        // board is skipped.
        if (expected < 0) continue;
        ++compared;
        Solver solver(board);
        const SearchResult result = solver.solveOptimal({});
        ASSERT_EQ(result.outcome, SearchOutcome::Solved) << describe(board);
        EXPECT_EQ(result.moves, expected) << describe(board);
        EXPECT_EQ(static_cast<int>(result.solution.size()), result.moves) << describe(board);
        EXPECT_TRUE(board.replayWins(result.solution)) << describe(board);
        EXPECT_LE(solver.rootLowerBound(), expected) << describe(board);
        // Finding a solution of the right length is half the claim; the solver must also prove
        // that one move fewer cannot win. A board already won at 0 moves has no smaller limit to
        // try.
        if (expected > 0) {
            EXPECT_EQ(solver.searchWithin(expected - 1, {}).outcome, SearchOutcome::Impossible) << describe(board);
        }
    }
    // Of the 326 boards at most 26 may be skipped, so the comparison cannot quietly become empty.
    EXPECT_GE(compared, 300);
}

TEST(Solver, repeatsItsResultExactly) {
    // The second row starts with 3, so no two neighbouring cells share a colour and the search
    // starts from 16 regions. Equal node counts show that the search itself repeats, not just its
    // answer.
    const Board board(8, 2, std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1});
    const SearchResult first = Solver(board).solveOptimal({});
    const SearchResult second = Solver(board).solveOptimal({});
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.solution, second.solution);
}

TEST(Solver, reportsAnExhaustedBudgetAsUnproven) {
    // Sixteen stripes in a repeating order of four need 12 moves; proving 11 impossible takes millions of nodes.
    std::vector<int> cells;
    for (int x = 0; x < 16; ++x) cells.push_back(1 + x % 4);
    Solver solver(Board(16, 1, cells));
    // Running out must not be reported as Impossible, which would pass for a proof.
    const SearchResult result = solver.searchWithin(11, {1000, 0});
    EXPECT_EQ(result.outcome, SearchOutcome::OutOfBudget);
    EXPECT_TRUE(result.solution.empty());
}

TEST(Solver, refusesBoardsWithMoreRegionsThanItHandles) {
    std::vector<int> cells;
    // Adding the row number i / 16 shifts each row by one: cell 0 is 1 and cell 16 below it is 2.
    for (int i = 0; i < 160; ++i) cells.push_back(1 + (i + i / 16) % 2);  // a checkerboard: 160 regions
    Solver solver(Board(16, 10, cells));
    EXPECT_EQ(solver.solveOptimal({}).outcome, SearchOutcome::TooLarge);
}

PuzzleFile stripes(int gold, std::vector<Tap> solution) {
    PuzzleFile file;
    file.name = "Stripes";
    file.width = 4;
    file.height = 1;
    file.colours = {1, 2, 1, 2};
    file.gold = gold;
    file.solution = std::move(solution);
    return file;
}

TEST(Certifier, certifiesOnlyAProvenMinimumWithAWinningSolution) {
    struct Case {
        PuzzleFile puzzle;
        bool certified;
        std::string reason;
    };
    // A tap is column, row, new colour. In the first case {1, 0, 1} turns 1 2 1 2 into 1 1 1 2,
    // and {0, 0, 2} then makes all four cells 2. The second case reaches one colour as well, but
    // its gold of 3 is not the minimum. The third solution is both too short and not winning, and
    // the expected reason shows that the length is reported first.
    const std::vector<Case> cases = {
        {stripes(2, {{1, 0, 1}, {0, 0, 2}}), true, ""},
        {stripes(3, {{1, 0, 1}, {0, 0, 2}, {0, 0, 1}}), false, "wins in 2 moves"},
        {stripes(2, {{1, 0, 1}}), false, "solution has 1 turns"},
        {stripes(2, {{1, 0, 1}, {1, 0, 1}}), false, "solution does not win"},
        {stripes(1, {{1, 0, 1}}), false, "solution does not win"},
        {stripes(0, {}), false, "solution does not win"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Certificate c = Certifier::certify(cases[i].puzzle, {});
        EXPECT_EQ(c.certified, cases[i].certified) << i;
        EXPECT_EQ(c.reason, cases[i].reason) << i;
    }
}

TEST(PuzzleFile, readsBackWhatItWrites) {
    PuzzleFile file = stripes(2, {{1, 0, 1}, {0, 0, 2}});
    file.numColours = 4;
    file.theme = "theme5Col";
    file.silver = 3;
    file.bronze = 4;
    const auto back = PuzzleFile::parse(file.toXml());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toXml(), file.toXml());
    std::string error;
    // A 2 x 1 board needs two colours, but the text holds three. The calls below pass no error
    // string, as it is optional.
    EXPECT_FALSE(PuzzleFile::parse("<PuzzleData width=\"2\" height=\"1\" colours=\"123\"/>", &error));
    EXPECT_EQ(error, "colours text of length 3");
    EXPECT_FALSE(PuzzleFile::parse("<StageData/>"));
    EXPECT_FALSE(PuzzleFile::parse("<PuzzleData"));
}

}  // namespace
}  // namespace pelk::tools
