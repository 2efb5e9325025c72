/*
 * Checks how a grid refolds into a target grid: the target is cut into areas of one colour, folds
 * spread from a seed cell through its area, and delayed jumps carry them into neighbouring areas
 * until one completion event ends it. The tests start a model on one grid, call radialTransitionTo
 * with the next and drive the shared clock by hand. A log must be attached before that call,
 * because the seed's change and the first folds are sent inside it. Cells are numbered x + y *
 * width, so the usual seed (8, 5) on a 16-wide grid is cell 88.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/model/GridTransitionModel.h"
#include "game/model/GridTestSupport.h"

namespace pelk::test {
namespace {

using Ev = PuzzleGridMVEvent;

class GridTransitionModelTest : public GridClockTest {
protected:
    // Leaves the model at rest on its first grid. A log attached afterwards holds only what the
    // refold sends.
    static std::shared_ptr<GridTransitionModel> startModel(const std::shared_ptr<PuzzleData>& from) {
        auto model = std::make_shared<GridTransitionModel>();
        model->initWithData(from);
        return model;
    }
    // Runs the clock until the refold has sent its end and nothing of it is left on the clock.
    static void runOut(double seconds = 30, double step = 1.0 / 60) { advance(seconds, step); }
};

// A 16 × 10 grid of one colour with single cells replaced. Keys are cell numbers below 160: 88 is
// (8, 5), 104 is (8, 6) just below it and 105 is (9, 6).
std::string filled(char colour, std::initializer_list<std::pair<int, char>> cells = {}) {
    std::string text(160, colour);
    for (auto [cell, c] : cells) text[cell] = c;
    return text;
}

TEST_F(GridTransitionModelTest, areasAreFourWayRegionsOfTheTargetNumberedByTheirLowestCell) {
    auto model = startModel(makePuzzle(3, 3, "111111111"));
    EXPECT_EQ(model->getStaticColourAt(4), 1);
    // Same colour touching only at a corner makes two areas; cells without paper form areas too.
    model->radialTransitionTo(makePuzzle(3, 3, "122"
                                               "210"
                                               "201"),
                              0, 0);
    EXPECT_EQ(model->numAreas(), 7);
    // During a refold _colours holds area numbers, and 0 once a cell has been entered. The seed
    // was area 1 and already reads 0; cells 3 and 6 share area 3, while cells 4 and 8, of one
    // colour but touching only at a corner, are areas 4 and 7.
    EXPECT_EQ(model->_colours, (std::vector<int>{0, 2, 2, 3, 4, 5, 3, 6, 7}));
    EXPECT_EQ(model->getStaticColourAt(0), 1) << "the seed shows its end colour";
    EXPECT_EQ(model->getStaticColourAt(1), 1) << "other cells still show their start colour";
    runOut();
    for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(model->getStaticColourAt(cell), model->_endColours[cell]);
}

TEST_F(GridTransitionModelTest, restartOnAnUnchangedGridFoldsQuicklyWithoutStartsAndEndsOnce) {
    std::string colours;
    // Each row is cut into blocks of four cells, and the colour steps by one per block and per
    // row. No two blocks that share a side match, which gives 40 areas, so this refold has to jump
    // as well as spread.
    for (int i = 0; i < 160; ++i) colours += static_cast<char>('1' + (i / 16 + i % 16 / 4) % 3);
    auto from = makePuzzle(16, 10, colours, "theme3Col");
    auto model = startModel(from);
    GridEventLog log(*model);
    model->radialTransitionTo(makePuzzle(16, 10, colours, "theme3Col"), 8, 5, 1.5);
    runOut();
    // Neither the colour nor the theme changes, so no cell announces a fold, yet each of the 160
    // cells still reports its update.
    EXPECT_EQ(log.count(Ev::TRANSITION_CELL_START), 0);
    EXPECT_EQ(log.count(Ev::TRANS_COMPLETE), 1);
    EXPECT_EQ(log.count(Ev::UPDATE_CELL), 160);
    // The first ring's fast folds change their cells after (0.8 × 0.2006)² s.
    auto changes = log.ofType(Ev::UPDATE_CELL);
    EXPECT_EQ(changes[0].cellNum, 88);
    // The tolerance is one frame, since a change can only be seen when the clock steps.
    EXPECT_NEAR(changes[1].time, 0.0258, 1.0 / 60 + 1e-9);
    EXPECT_FALSE(model->isTransitioning());
}

TEST_F(GridTransitionModelTest, refoldUnderAnotherThemeStartsAFoldInEveryCellButTheSeed) {
    auto model = startModel(makePuzzle(16, 10, filled('2'), "theme5Col"));
    GridEventLog log(*model);
    model->radialTransitionTo(makePuzzle(16, 10, filled('2', {{0, '3'}}), "theme3Col"), 8, 5, 1.5);
    runOut();
    auto starts = log.ofType(Ev::TRANSITION_CELL_START);
    // 160 cells less the seed, which changes at once without a fold.
    ASSERT_EQ(starts.size(), 159u);
    std::map<int, GridEventLog::Entry> byCell;
    for (const auto& e : starts) byCell[e.cellNum] = e;
    EXPECT_EQ(byCell.count(88), 0u);
    EXPECT_EQ(byCell[0].colour, 3);
    EXPECT_EQ(byCell[0].oldColour, 2);
    // Cell 1 keeps colour 2 and folds all the same, because the theme differs.
    EXPECT_EQ(byCell[1].colour, 2);
    EXPECT_EQ(log.count(Ev::TRANS_COMPLETE), 1);
}

TEST_F(GridTransitionModelTest, sameThemeStartsFoldsOnlyWhereTheColourChanges) {
    auto model = startModel(makePuzzle(16, 10, filled('1'), "theme4Col"));
    GridEventLog log(*model);
    model->radialTransitionTo(makePuzzle(16, 10, filled('1', {{3, '4'}, {150, '2'}}), "theme4Col"), 8, 5, 1.5);
    runOut();
    auto starts = log.ofType(Ev::TRANSITION_CELL_START);
    ASSERT_EQ(starts.size(), 2u);
    // Compared as a set, so the test does not depend on which of the two cells is reached first.
    std::set<int> cells{starts[0].cellNum, starts[1].cellNum};
    EXPECT_EQ(cells, (std::set<int>{3, 150}));
    EXPECT_EQ(log.count(Ev::TRANS_COMPLETE), 1);
}

TEST_F(GridTransitionModelTest, firstRingJumpsAndFoldsFollowTheRefoldTimings) {
    // The seed (8, 5) shares a two-cell area with the cell below it; cell 105 is an area of its own.
    auto model = startModel(makePuzzle(16, 10, filled('5'), "theme5Col"));
    GridEventLog log(*model);
    model->radialTransitionTo(makePuzzle(16, 10, filled('1', {{88, '2'}, {104, '2'}, {105, '3'}}), "theme4Col"), 8,
                              5, 1.5);
    // Both events come before the clock moves. Cell 104 lies in the seed's area, so it folds at
    // once, downwards (rot=3). Its duration follows from the 1.5 passed in: 0.7 - 0.67 * sqrt(1.5
    // / 2.7) = 0.2006.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"0.0000 pgUpdtCell cell=88 colour=0",
                                                     "0.0000 pgTranCStart cell=104 colour=2 old=5 rot=3 dur=0.2006"}));
    EXPECT_TRUE(model->hasWaitingJumps()) << "the seed's other neighbours lie in another area";

    const double step = 0.001;
    // Stops 1 ms short of the jumps at 0.2 s; the next 3 ms carry the clock past them.
    advance(0.199, step);
    EXPECT_EQ(log.count(Ev::TRANSITION_CELL_START), 1);
    advance(0.003, step);
    // The seed's jumps fire together at 0.2 s; the first, to the left, enters the big area and the others find it
    // entered.
    auto starts = log.ofType(Ev::TRANSITION_CELL_START);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].cellNum, 87);
    EXPECT_EQ(starts[1].rotation, 4);
    EXPECT_NEAR(starts[1].time, 0.2, 0.002);
    EXPECT_NEAR(starts[1].duration, 0.2006, 0.00005);

    // The fold in 104 tries cell 105 at half its duration; that jump waits 2.1 × 0.2006 s.
    advance(0.4, step);
    // The clock now stands at 0.602 s, beyond the expected start in 105 at 0.1003 + 0.4213 =
    // 0.5216 s.
    starts = log.ofType(Ev::TRANSITION_CELL_START);
    auto into105 = std::find_if(starts.begin(), starts.end(), [](const auto& e) { return e.cellNum == 105; });
    ASSERT_NE(into105, starts.end());
    EXPECT_NEAR(into105->time, 0.1003 + 2.1 * 0.2006, 0.003);
    EXPECT_EQ(into105->rotation, 2);
    // Time adds up along the path: the 1.5 given at the start plus half of the fold in 104 makes
    // 1.6003, which shortens the fold in 105 to about 0.1842 s.
    const double cumulative = 1.5 + 0.2006 / 2;
    EXPECT_NEAR(into105->duration, 0.7 - 0.67 * std::sqrt(cumulative / 2.7), 0.0001);
    EXPECT_EQ(into105->colour, 3);
    EXPECT_EQ(into105->oldColour, 5);

    runOut();
    EXPECT_EQ(log.count(Ev::TRANS_COMPLETE), 1);
    // Two entries stay in the list after the end, so its size does not tell whether a refold is
    // still running.
    EXPECT_EQ(model->transitioningNodes.size(), 2u);
}

TEST_F(GridTransitionModelTest, targetOfOneColourIsOneAreaFilledWithoutAJump) {
    auto model = startModel(makePuzzle(16, 10, filled('3'), "theme5Col"));
    GridEventLog log(*model);
    model->radialTransitionTo(makePuzzle(16, 10, filled('1'), "theme5Col"), 8, 5, 1.5);
    EXPECT_EQ(model->numAreas(), 1);
    bool jumped = false;
    // Looks after every frame instead of calling runOut, because a jump that was scheduled and
    // then fired would leave no sign at the end. 1800 frames make 30 s.
    for (int frame = 0; frame < 1800; ++frame) {
        kit::Juggler::instance().advanceTime(1.0 / 60);
        jumped = jumped || model->hasWaitingJumps();
    }
    EXPECT_FALSE(jumped);
    EXPECT_EQ(log.count(Ev::TRANSITION_CELL_START), 159);
    EXPECT_EQ(log.count(Ev::TRANS_COMPLETE), 1);
}

TEST_F(GridTransitionModelTest, disposeCancelsScheduledJumpsAndStopsTheFolds) {
    auto model = startModel(makePuzzle(16, 10, filled('5'), "theme5Col"));
    GridEventLog log(*model);
    // Cell 88 is an area by itself, so the refold can only go on by jumping and a jump is waiting
    // as soon as the call returns.
    model->radialTransitionTo(makePuzzle(16, 10, filled('1', {{88, '2'}}), "theme4Col"), 8, 5, 1.5);
    ASSERT_TRUE(model->hasWaitingJumps());
    const auto sent = log.entries.size();
    model->dispose();
    EXPECT_FALSE(model->hasWaitingJumps());
    advance(5);
    EXPECT_EQ(log.entries.size(), sent);
    EXPECT_EQ(kit::Juggler::instance().size(), 0u);

    // Dropped without dispose, mid-refold, with jumps and folds pending.
    model = startModel(makePuzzle(16, 10, filled('5'), "theme5Col"));
    model->radialTransitionTo(makePuzzle(16, 10, filled('1', {{88, '2'}, {90, '3'}}), "theme4Col"), 8, 5, 1.5);
    // Past the first jumps at 0.2 s, so folds are running when the model goes.
    advance(0.3);
    ASSERT_TRUE(model->isTransitioning());
    // Gives up the test's only reference. An empty clock afterwards shows that pending folds and
    // jumps do not stay behind.
    model.reset();
    advance(5);
    EXPECT_EQ(kit::Juggler::instance().size(), 0u);
}

TEST_F(GridTransitionModelTest, jumpTestRefusesNeighboursThatAreFoldingOrRefolded) {
    auto model = startModel(makePuzzle(3, 1, "111"));
    // Three cells of three colours are three areas, so cell 1 can only be reached by a jump.
    model->radialTransitionTo(makePuzzle(3, 1, "123"), 0, 0);
    // Cell 1 has been jumped to from the seed's parent, not yet entered.
    CellChangePuzzleModel probe;
    probe.cellNum = 0;
    EXPECT_EQ(model->checkTransitionCanExtendTrans(probe, CellChangePuzzleModel::ROT_RIGHT), 1);
    // Cell 0 has no neighbour on its left; a refusal is -1.
    EXPECT_EQ(model->checkTransitionCanExtendTrans(probe, CellChangePuzzleModel::ROT_LEFT), -1);
    // The jump fires at 0.2 s, so cell 1 is folding by now and is refused from both sides.
    advance(0.21, 0.001);
    ASSERT_TRUE(model->isCellTransitioning(1));
    EXPECT_EQ(model->checkTransitionCanExtendTrans(probe, CellChangePuzzleModel::ROT_RIGHT), -1);
    probe.cellNum = 2;
    EXPECT_EQ(model->checkTransitionCanExtendTrans(probe, CellChangePuzzleModel::ROT_LEFT), -1);
    runOut();
    // After the end, cell 0 is at rest but already refolded, and that alone is enough to refuse
    // it.
    probe.cellNum = 1;
    EXPECT_EQ(model->checkTransitionCanExtendTrans(probe, CellChangePuzzleModel::ROT_LEFT), -1);
}

// Random start and target grids, with cells without paper and both theme cases: every refold must refold each
// cell exactly once, end exactly once and leave nothing of itself on the clock.
TEST_F(GridTransitionModelTest, everyRandomRefoldRefoldsEachCellOnceAndEndsOnce) {
    // The grids draw from a generator of their own, so the number of draws the model makes cannot
    // change the grids of later rounds.
    kit::SeededRandom grids(20261227);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // SetUp runs once for the whole test, so each round has to clear the clock for itself.
        kit::Juggler::instance().purge();
        setSeededRandom(static_cast<std::uint64_t>(round) + 1);
        const int colours = 1 + grids.nextInt(5);
        const bool hasBlanks = grids.nextInt(4) == 0;
        auto randomGrid = [&] {
            std::string text;
            for (int i = 0; i < 160; ++i) {
                text += hasBlanks && grids.nextInt(10) == 0 ? '0' : static_cast<char>('1' + grids.nextInt(colours));
            }
            return text;
        };
        const std::string start = randomGrid();
        // About one round in five refolds a grid into itself; under the same theme such a round
        // must announce no folds at all.
        const std::string end = grids.nextInt(5) == 0 ? start : randomGrid();
        const bool sameTheme = grids.nextInt(2) == 0;
        // Every seventh round picks its seed at random, which can put it on an edge or in a
        // corner.
        const int startX = round % 7 == 0 ? grids.nextInt(16) : 8;
        const int startY = round % 7 == 0 ? grids.nextInt(10) : 5;

        auto model = startModel(makePuzzle(16, 10, start, "themeA"));
        GridEventLog log(*model);
        model->radialTransitionTo(makePuzzle(16, 10, end, sameTheme ? "themeA" : "themeB"), startX, startY, 1.5);
        int completes = 0;
        int completeWhileRunning = 0;
        // Set after the refold has begun, so only a completion sent while the clock runs is
        // counted here.
        log.onEvent = [&](const GridEventLog::Entry& e) {
            if (e.type != Ev::TRANS_COMPLETE) return;
            ++completes;
            // By the time the completion is sent, the model must already say that it is no longer
            // refolding.
            if (model->isTransitioning()) ++completeWhileRunning;
        };
        // Gives up after 40 s, so a refold that never ends fails the assertion below instead of
        // hanging the test.
        for (int frame = 0; frame < 60 * 40 && completes == 0; ++frame) {
            kit::Juggler::instance().advanceTime(1.0 / 60);
        }
        ASSERT_EQ(completes, 1);
        // One more second, so that a second completion or a late update would show in the counts.
        advance(1);

        EXPECT_EQ(log.count(Ev::TRANS_COMPLETE), 1);
        EXPECT_EQ(completeWhileRunning, 0);
        std::vector<int> refolds(160, 0);
        for (const auto& e : log.ofType(Ev::UPDATE_CELL)) {
            EXPECT_EQ(e.colour, 0);
            ++refolds[e.cellNum];
        }
        for (int cell = 0; cell < 160; ++cell) {
            EXPECT_EQ(refolds[cell], 1) << "cell " << cell;
            EXPECT_EQ(model->getStaticColourAt(cell), end[cell] - '0');
        }
        int changing = 0;
        for (int cell = 0; cell < 160; ++cell) {
            // The seed never announces a fold. Under another theme the other 159 cells all do;
            // under the same theme only those whose colour differs.
            if (cell != startX + startY * 16 && (!sameTheme || start[cell] != end[cell])) ++changing;
        }
        EXPECT_EQ(log.count(Ev::TRANSITION_CELL_START), changing);
        EXPECT_FALSE(model->isTransitioning());
        model.reset();
        EXPECT_EQ(kit::Juggler::instance().size(), 0u) << "no fold or jump outlives the refold";
    }
}

// The refold pinned whole on a small grid, with a fixed random source and the clock in 1/60 s frames. Set
// PELK_UPDATE_GOLDEN=1 to rewrite the trace after an intended change.
TEST_F(GridTransitionModelTest, goldenTraceOfASmallRefold) {
    setSeededRandom(7);
    auto model = startModel(makePuzzle(5, 4,
                                       "11223"
                                       "11223"
                                       "44553"
                                       "44553",
                                       "themeA"));
    GridEventLog log(*model);
    // Cells 3, 6, 8 and 12 change colour, and cell 8 loses its paper. The seed, cell 7, keeps
    // colour 2 and shares its target area with cells 2, 6 and 12.
    model->radialTransitionTo(makePuzzle(5, 4,
                                         "11233"
                                         "12203"
                                         "44253"
                                         "44553",
                                         "themeA"),
                              2, 1, 1.5);
    advance(5, 1.0 / 60);
    // A failure here leaves the test before the comparison, so an unfinished refold cannot be
    // written out as the new trace.
    ASSERT_EQ(log.count(Ev::TRANS_COMPLETE), 1);

    expectGoldenTrace(log, "refoldTrace.txt");
}

}  // namespace
}  // namespace pelk::test
