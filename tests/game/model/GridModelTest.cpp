/*
 * Drives the puzzle grid's move engine through taps on a simulated clock and checks what it
 * reports and what colours it leaves. A tap goes through takeTurn, which recolours the tapped cell
 * at once and starts folds in neighbours that hold its old colour; those folds spread further as
 * the clock advances, until the region has changed. Events gathered by a GridEventLog show order
 * and timing, while GameState holds the move count. The folds and the done timer run on the shared
 * kit::Juggler, so a test that builds several models in a loop purges it before each one.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTestSupport.h"

namespace pelk::test {
namespace {

using Ev = PuzzleGridMVEvent;

// Most tests build a model, attach a log, tap and then advance the clock. The log goes on after
// initWithData and any setup taps, so it holds just the events under test.
class GridModelTest : public GridClockTest {
protected:
    // A shared_ptr rather than a local object, so tests can drop the model while its folds are
    // still pending.
    std::shared_ptr<GridPuzzleModel> makeModel(const std::shared_ptr<PuzzleData>& puzzle) {
        auto model = std::make_shared<GridPuzzleModel>();
        model->initWithData(puzzle);
        return model;
    }
    // One colour over the full 16 by 10 grid, so a tap with another colour can spread to every
    // cell. The digit is built from '0' + colour, so colour must be a single digit, 0 to 9.
    std::shared_ptr<GridPuzzleModel> plainModel(int colour = 1) {
        return makeModel(makePuzzle(16, 10, std::string(160, static_cast<char>('0' + colour))));
    }
};

TEST_F(GridModelTest, moveSetsTheTappedCellThenStartsTheFirstRingDownLeftUpRight) {
    auto model = plainModel();
    GridEventLog log(*model);
    const int turns = GameState::instance().getTurns();

    // Cells are numbered y * 16 + x, so the tap at (5, 5) is cell 85.
    ASSERT_TRUE(model->takeTurn(5, 5, 2));

    ASSERT_EQ(log.entries.size(), 6u);
    EXPECT_EQ(log.entries[0].type, Ev::UPDATE_CELL);
    EXPECT_EQ(log.entries[0].cellNum, 85);
    EXPECT_EQ(log.entries[0].colour, 2);
    // Relative to 85: down is +16, left -1, up -16 and right +1. The order of the starts is part
    // of what is checked, and each direction has its own rotation number: 3, 4, 1 and 2.
    const int cells[] = {101, 84, 69, 86};
    const int rotations[] = {3, 4, 1, 2};
    for (int i = 0; i < 4; ++i) {
        const auto& start = log.entries[1 + i];
        EXPECT_EQ(start.type, Ev::TRANSITION_CELL_START);
        EXPECT_EQ(start.cellNum, cells[i]);
        EXPECT_EQ(start.rotation, rotations[i]);
        EXPECT_DOUBLE_EQ(start.duration, 0.7);
        EXPECT_EQ(start.colour, 2);
        EXPECT_EQ(start.oldColour, 1);
    }
    // DONE_TURNS is sent within the tap itself, after the ring has started, not when the folds
    // end.
    EXPECT_EQ(log.entries[5].type, Ev::DONE_TURNS);
    EXPECT_EQ(GameState::instance().getTurns(), turns + 1);
    EXPECT_EQ(model->hintStage, -1);
    EXPECT_TRUE(model->isTransitioning());
    EXPECT_TRUE(model->isCellTransitioning(101));
    // The tapped cell changes without a fold, so it is free at once while its neighbours are busy.
    EXPECT_FALSE(model->isCellTransitioning(85));
    // The folds have not changed their cells yet.
    EXPECT_EQ(model->getStaticColourAt(101), 1);
}

// The store is replaced after the model is built. A model that kept a reference to the earlier
// GameState would leave the new count at 0.
TEST_F(GridModelTest, moveCountsInTheStoreThatIsCurrentWhenItIsMade) {
    auto model = plainModel();
    GameState::resetInstance();
    ASSERT_EQ(GameState::instance().getTurns(), 0);
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    EXPECT_EQ(GameState::instance().getTurns(), 1);
}

TEST_F(GridModelTest, firstRingSkipsEdgesAndCellsOfOtherColours) {
    // Corner tap: only down and right exist, and right holds another colour.
    std::string colours(160, '1');
    // Cell 1 is the right neighbour of the corner. With colour 3 it is not part of the tapped
    // region of colour 1, which leaves cell 16 below as the one fold.
    colours[1] = '3';
    auto model = makeModel(makePuzzle(16, 10, colours));
    GridEventLog log(*model);
    ASSERT_TRUE(model->takeTurn(0, 0, 2));
    auto starts = log.ofType(Ev::TRANSITION_CELL_START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].cellNum, 16);
    EXPECT_EQ(starts[0].rotation, 3);
}

// Each case starts from a model with one real move running, so a refusal is checked against live
// folds. Although nothing is sent or counted, a refused tap still clears the hint stage.
TEST_F(GridModelTest, refusedTapsSendNothingAndCountNoMove) {
    struct Case {
        const char* name;
        int x, y, colour;
        bool shouldReset;
    };
    const Case cases[] = {
        {"colour 0", 3, 3, 0, false},    {"beyond the last column", 16, 0, 2, false},
        {"below the last row", 0, 10, 2, false}, {"negative x", -1, 0, 2, false},
        {"cell without paper", 7, 0, 2, false},  {"cell with a running fold", 4, 6, 2, false},
        {"restart waiting", 3, 3, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folds of the previous case's model would otherwise stay on the shared juggler.
        kit::Juggler::instance().purge();
        std::string colours(160, '1');
        colours[7] = '0';
        auto model = makeModel(makePuzzle(16, 10, colours));
        ASSERT_TRUE(model->takeTurn(4, 5, 2));  // the fold below it runs in (4, 6)
        // Set to something other than -1, so that the check below proves the refused tap reset it.
        model->hintStage = 3;
        // Must follow the setup tap, which a waiting restart would refuse.
        model->shouldReset = c.shouldReset;
        GridEventLog log(*model);
        const int turns = GameState::instance().getTurns();

        EXPECT_FALSE(model->takeTurn(c.x, c.y, c.colour));
        EXPECT_TRUE(log.entries.empty());
        EXPECT_EQ(GameState::instance().getTurns(), turns);
        EXPECT_EQ(model->hintStage, -1);
    }
}

// Tapping a cell with the colour it already has returns false, like a refusal, but sends a flex
// event for cell 4 * 16 + 3 = 67. No move is counted.
TEST_F(GridModelTest, tapOnTheSelectedColourFlexesTheCellOnly) {
    auto model = plainModel(2);
    GridEventLog log(*model);
    const int turns = GameState::instance().getTurns();
    EXPECT_FALSE(model->takeTurn(3, 4, 2));
    ASSERT_EQ(log.lines(), (std::vector<std::string>{"0.0000 pgFlexCell cell=67"}));
    EXPECT_EQ(GameState::instance().getTurns(), turns);
    EXPECT_EQ(model->hintStage, -1);
}

TEST_F(GridModelTest, moveWhoseNeighboursHoldOtherColoursChangesOneCellAndStartsNoTimer) {
    std::string colours(160, '1');
    // Cell 34 is the lone 3 among 1s. The spread follows the tapped cell's old colour, so none of
    // its four neighbours qualifies and the move is over within the tap.
    colours[16 * 2 + 2] = '3';
    auto model = makeModel(makePuzzle(16, 10, colours));
    GridEventLog log(*model);
    EXPECT_TRUE(model->takeTurn(2, 2, 2));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"0.0000 pgUpdtCell cell=34 colour=2", "0.0000 dnTurns"}));
    EXPECT_FALSE(model->isTransitioning());
    EXPECT_FALSE(model->hasDoneTimer());
}

TEST_F(GridModelTest, moveOnTheLastCellOfAnotherColourWinsAtOnce) {
    std::string colours(160, '4');
    colours[159] = '2';
    // A blank cell has no paper and is left out of the win test, so this 0 must not stop the other
    // 159 cells from winning.
    colours[0] = '0';
    auto model = makeModel(makePuzzle(16, 10, colours));
    GridEventLog log(*model);
    EXPECT_TRUE(model->takeTurn(15, 9, 4));
    // A winning tap sends the completion event in place of DONE_TURNS.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"0.0000 pgUpdtCell cell=159 colour=4", "0.0000 pgCompelete colour=4"}));
    EXPECT_TRUE(model->isWon);
    // The win is reported once.
    EXPECT_TRUE(model->checkHasWon());
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST_F(GridModelTest, gridWithoutPaperIsWonWithColourZero) {
    auto model = makeModel(makePuzzle(16, 10, std::string(160, '0')));
    GridEventLog log(*model);
    EXPECT_TRUE(model->checkHasWon());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"0.0000 pgCompelete colour=0"}));
}

// A GridModel without puzzle data refuses taps. Once it has data it recolours the tapped cell and
// returns true, but sends no folds, DONE_TURNS or win: here both cells end up as 2 and still just
// one event is logged.
TEST_F(GridModelTest, baseModelHasNoWinTestAndThePlaceholderTakesNoMove) {
    GridModel placeholder;
    GridEventLog placeholderLog(placeholder);
    EXPECT_FALSE(placeholder.takeTurn(0, 0, 1));
    EXPECT_FALSE(placeholder.checkHasWon());

    GridModel base;
    base.initWithData(makePuzzle(2, 1, "12"));
    GridEventLog log(base);
    EXPECT_TRUE(base.takeTurn(0, 0, 2));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"0.0000 pgUpdtCell cell=0 colour=2"}));
    EXPECT_TRUE(placeholderLog.entries.empty());
}

TEST_F(GridModelTest, wholeMoveSpreadsThroughItsRegionOnceAndWinsWithinATenthOfTheLastChange) {
    // Left half colour 1, right half colour 2, broken by a column of blank cells that the spread must go round.
    std::string colours;
    for (int y = 0; y < 10; ++y) {
        // Column 4 is blank in rows 0 to 8, so the spread can reach columns 5 to 7 only through
        // the gap at (4, 9).
        for (int x = 0; x < 16; ++x) colours += x < 8 ? (x == 4 && y < 9 ? '0' : '1') : '2';
    }
    // The random source affects when a fold enters the next cell, so the low end, middle and high
    // end of its range are tried. The set of changed cells must be the same for each.
    for (double r : {0.0, 0.5, 0.999}) {
        SCOPED_TRACE(r);
        kit::Juggler::instance().purge();
        setRandom(r);
        auto model = makeModel(makePuzzle(16, 10, colours));
        GridEventLog log(*model);
        const double step = 1.0 / 60;
        ASSERT_TRUE(model->takeTurn(0, 0, 2));
        advance(20, step);

        std::map<int, int> changes;
        for (const auto& e : log.ofType(Ev::UPDATE_CELL)) ++changes[e.cellNum];
        std::map<int, int> starts;
        for (const auto& e : log.ofType(Ev::TRANSITION_CELL_START)) ++starts[e.cellNum];
        // The left half has 8 * 10 = 80 cells, less 9 blanks, which makes 71. The tapped cell
        // changes without a fold, hence 70 starts.
        EXPECT_EQ(changes.size(), 71u);
        EXPECT_EQ(starts.size(), 70u);
        for (auto [cell, n] : changes) EXPECT_EQ(n, 1) << cell;
        for (auto [cell, n] : starts) EXPECT_EQ(n, 1) << cell;

        ASSERT_EQ(log.count(Ev::IS_COMPLETE), 1);
        EXPECT_EQ(log.count(Ev::ALL_TRANS_COMPLETE), 1);
        const double lastChange = log.ofType(Ev::UPDATE_CELL).back().time;
        const double win = log.ofType(Ev::IS_COMPLETE)[0].time;
        EXPECT_GE(win, lastChange);
        // The allowance is a tenth of a second plus one clock step, since timers can be noticed up
        // to a frame late, and a sliver for rounding.
        EXPECT_LE(win - lastChange, 0.1 + step + 1e-9);
        EXPECT_FALSE(model->isTransitioning());
        EXPECT_FALSE(model->hasDoneTimer());
        EXPECT_TRUE(model->isWon);
    }
}

TEST_F(GridModelTest, doneTimerIsPushedBackByEachLaterFold) {
    // A row of three: the fold in cell 1 enters cell 2 at 0.525 s, whose fold ends at 0.982 s.
    auto model = makeModel(makePuzzle(3, 1, "111"));
    GridEventLog log(*model);
    ASSERT_TRUE(model->takeTurn(0, 0, 2));
    // Steps of 1 ms keep the logged times fine enough for the 0.003 s tolerance below.
    advance(3, 0.001);
    EXPECT_EQ(log.count(Ev::DONE_TURNS), 1) << "the first timer, due at 0.8 s, was replaced";
    auto win = log.ofType(Ev::IS_COMPLETE);
    ASSERT_EQ(win.size(), 1u);
    EXPECT_NEAR(win[0].time, 0.525 + 0.457, 0.003);
}

TEST_F(GridModelTest, doneTimerFiresWhileTriesArePutOffAndFindsCellsStillToEnter) {
    // A plus of paper tapped at its top: the centre's fold sees three candidates, so each of its tries waits up
    // to a whole duration, past the first done timer at 0.8 s.
    setRandom(0.9);
    // Cells 1, 3, 4, 5 and 7 are paper and the corners are blank, so every path from the top runs
    // through the centre, cell 4.
    auto model = makeModel(makePuzzle(3, 3, "010"
                                            "111"
                                            "010"));
    GridEventLog log(*model);
    ASSERT_TRUE(model->takeTurn(1, 0, 2));
    advance(0.81, 0.001);
    auto done = log.ofType(Ev::DONE_TURNS);
    // The first was sent by the tap, the second by the timer. The timer firing does not end the
    // move: cell 5 still has its old colour and is entered later.
    ASSERT_EQ(done.size(), 2u);
    EXPECT_NEAR(done[1].time, 0.8, 0.002);
    EXPECT_TRUE(model->isTransitioning());
    EXPECT_EQ(model->getStaticColourAt(5), 1);

    advance(3, 0.001);
    auto win = log.ofType(Ev::IS_COMPLETE);
    ASSERT_EQ(win.size(), 1u);
    // The last fold enters (0, 1) at 0.7 + 0.9 × 0.7 s and lasts 0.42 s.
    EXPECT_NEAR(win[0].time, 0.7 + 0.63 + 0.42, 0.003);
    // The later folds end in the win, which adds no further DONE_TURNS.
    EXPECT_EQ(log.count(Ev::DONE_TURNS), 2);
}

TEST_F(GridModelTest, restartWaitingLetsRunningFoldsFinishButStartsNoMore) {
    auto model = plainModel();
    GridEventLog log(*model);
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    model->shouldReset = true;
    advance(5);
    // Just the first ring, started before the flag was set. Its four cells and the tapped one
    // change, and the spread stops there.
    EXPECT_EQ(log.count(Ev::TRANSITION_CELL_START), 4);
    std::set<int> changed;
    for (const auto& e : log.ofType(Ev::UPDATE_CELL)) changed.insert(e.cellNum);
    EXPECT_EQ(changed, (std::set<int>{85, 101, 84, 69, 86}));
    EXPECT_FALSE(model->isTransitioning());
}

// A model that forgets which cells each move has entered.
class CoverlessModel : public GridPuzzleModel {
public:
    // Passing nullptr in place of the cover record removes the memory of entered cells and leaves
    // the other checks as they are.
    int checkTransitionCanExtend(const CellChangePuzzleModel& fold, int direction,
                                 const CoverRecord&) const override {
        return GridPuzzleModel::checkTransitionCanExtend(fold, direction, nullptr);
    }
};

// The most times one cell was entered by the first move, when a second move retaps one of its cells back
// into its old colour while its folds still run.
template <class Model>
int mostEntriesOfOneCellByTheFirstMove() {
    kit::Juggler::instance().purge();
    auto model = std::make_shared<Model>();
    model->initWithData(makePuzzle(3, 3, "111111111"));
    GridEventLog log(*model);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(model->takeTurn(0, 0, 2));
    // The first ring's folds last 0.7 s, so by now cell 1 has turned to 2 and is free. Tapping it
    // back to 1 gives the first move's later folds a cell that looks unvisited by colour alone.
    GridClockTest::advance(0.75);
    EXPECT_TRUE(model->takeTurn(1, 0, 1));
    GridClockTest::advance(10);
    EXPECT_FALSE(model->isTransitioning());
    std::map<int, int> entries;
    int most = 0;
    for (const auto& e : log.ofType(Ev::TRANSITION_CELL_START)) {
        // Colour 2 picks out the first move's folds; the second move folds to colour 1.
        if (e.colour == 2) most = std::max(most, ++entries[e.cellNum]);
    }
    return most;
}

TEST_F(GridModelTest, twoMovesSpreadAtOnceAndTheFirstNeverReentersItsCells) {
    // This control run shows that the scenario does lead to a second entry. Without it, the 1
    // expected below could come from a spread that never met the retapped cell.
    ASSERT_EQ(mostEntriesOfOneCellByTheFirstMove<CoverlessModel>(), 2) << "the case must reach an entered cell";
    EXPECT_EQ(mostEntriesOfOneCellByTheFirstMove<GridPuzzleModel>(), 1);
}

TEST_F(GridModelTest, disposeStopsFoldsAndTheDoneTimer) {
    auto model = plainModel();
    GridEventLog log(*model);
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    // Within the first ring's 0.7 s, so both folds and the done timer are still pending.
    advance(0.4);
    ASSERT_TRUE(model->hasDoneTimer());
    const auto sent = log.entries.size();
    model->dispose();
    EXPECT_FALSE(model->isTransitioning());
    EXPECT_FALSE(model->hasDoneTimer());
    EXPECT_FALSE(model->checkHasWon());
    advance(5);
    EXPECT_EQ(log.entries.size(), sent);
    EXPECT_EQ(kit::Juggler::instance().size(), 0u);
}

TEST_F(GridModelTest, modelDroppedWhileFoldsTriesAndTimerArePendingLeavesNothingBehind) {
    // A high random value puts off the tries to enter further cells, so that some are still
    // waiting at 0.6 s.
    setRandom(0.999);
    auto model = plainModel();
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    advance(0.6);
    // No dispose() call here: dropping the pointer alone must be enough to clear the juggler.
    model.reset();
    advance(5);
    EXPECT_EQ(kit::Juggler::instance().size(), 0u);
}

TEST_F(GridModelTest, listenerMayDropTheModelFromInsideAFoldsColourChange) {
    auto model = plainModel();
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    // The lambda holds the test's own pointer by reference and empties it. A second UPDATE_CELL
    // would call dispose() through null, so the other three folds of the ring must stay silent
    // once the first has ended.
    auto holder = kit::Listener::fromFunction([&model](kit::Event&) {
        model->dispose();
        model.reset();
    });
    // Added after the tap, whose own UPDATE_CELL would otherwise drop the model inside takeTurn
    // instead of inside a fold.
    model->addEventListener(Ev::UPDATE_CELL, holder);
    advance(1);
    EXPECT_EQ(model, nullptr);
    advance(5);
}

// The colours a snapshot taken while moves still spread gives are the ones the folds leave once they end, for
// one move around blank cells, two moves spreading at once, a tap that is all of its move, a snapshot taken the
// moment of the tap, and the last fold's end.
TEST_F(GridModelTest, finishedColoursAreWhatTheRunningMovesLeaveWhenTheyEnd) {
    std::string halves;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) halves += x < 8 ? (x == 4 && y < 9 ? '0' : '1') : '2';
    }
    struct Move {
        int x, y, colour;
        // From the move before.
        double afterSeconds;
    };
    struct Case {
        const char* name;
        std::string colours;
        std::vector<Move> moves;
        double snapshotAfterSeconds;
    };
    // In the chasing case the second tap comes at 0.8 s, after the first ring's 0.7 s, and
    // recolours the same corner while the first move still spreads. In the single-tap case both
    // neighbours of the corner already hold 2, so no fold starts, and the 1s in cells 2 and 3 must
    // stay.
    const Case cases[] = {
        {"round the blank column", halves, {{0, 0, 2, 0}}, 0.5},
        {"the moment of the tap", halves, {{15, 9, 1, 0}}, 0},
        {"a second move chasing the first", std::string(160, '1'), {{0, 0, 2, 0}, {0, 0, 3, 0.8}}, 0.3},
        {"two moves in two regions", halves, {{0, 0, 3, 0}, {15, 0, 3, 0.2}}, 0.2},
        {"a tap that is all of its move", "1211" + std::string(156, '2'), {{0, 0, 2, 0}}, 0},
        {"near the last fold's end", std::string(160, '1'), {{5, 5, 2, 0}}, 2.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Juggler::instance().purge();
        auto model = makeModel(makePuzzle(16, 10, c.colours));
        for (const Move& move : c.moves) {
            advance(move.afterSeconds);
            ASSERT_TRUE(model->takeTurn(move.x, move.y, move.colour));
        }
        advance(c.snapshotAfterSeconds);
        // Kept as a copy before the clock runs on, so it is a prediction made in mid-spread and
        // not a second reading of the final grid.
        const std::vector<int> finished = model->finishedColours();
        advance(20);
        ASSERT_FALSE(model->isTransitioning());
        EXPECT_EQ(finished, model->_colours);
    }
}

// A restart that waits for the running folds spreads no further, so neither does the snapshot.
TEST_F(GridModelTest, finishedColoursOfAWaitingRestartAreTheRunningFoldsCellsOnly) {
    auto model = plainModel();
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    // The ring is still folding at 0.3 s, so its four cells hold 1 in the grid while the snapshot
    // must already give them as 2.
    advance(0.3);
    model->shouldReset = true;
    std::vector<int> expected(160, 1);
    for (int cell : {85, 101, 84, 69, 86}) expected[cell] = 2;
    EXPECT_EQ(model->finishedColours(), expected);
    advance(5);
    EXPECT_EQ(model->_colours, expected);
}

TEST_F(GridModelTest, remakePuzzleDataCopiesTheGridUnderTheResolvedThemeWithFourColours) {
    auto puzzle = makePuzzle(2, 2, "1234", "theme5Col");
    puzzle->name = "SAL1_TwoSides";
    puzzle->numColours = 5;
    puzzle->gold = 3;
    puzzle->solution = SolutionData{};
    auto model = makeModel(puzzle);
    // Changed after loading, so the copy has to come from the live grid and not from the puzzle it
    // was loaded from. Colour 5 is kept as it is, even though the remade puzzle reports four
    // colours.
    model->setColourAt(3, 5);
    auto remade = model->remakePuzzleData();
    EXPECT_EQ(remade->name, "SAL1_TwoSides");
    EXPECT_EQ(remade->theme(), "theme5Col");
    EXPECT_EQ(remade->numColours, 4);
    EXPECT_EQ(remade->_colours, (std::vector<int>{1, 2, 3, 5}));
    // The gold target and the solution are not carried over.
    EXPECT_EQ(remade->gold, 0);
    EXPECT_FALSE(remade->solution.has_value());
    // A later change to the model must not reach the remade puzzle, which owns its own colours.
    model->setColourAt(0, 4);
    EXPECT_EQ(remade->_colours[0], 1);
}

}  // namespace
}  // namespace pelk::test
