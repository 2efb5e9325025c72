/*
 * Checks the controller that folds one puzzle's grid into the next. A refold is started on a bound
 * controller with a target, an optional start cell and a time for the spreading; the model then
 * folds cell by cell as time is advanced, and the controller tells the scene when the target is
 * reached. The model's events are recorded separately from the scene's lines, so a test can tell
 * what the model did from what the controller reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerSupport.h"
#include "game/controllers/PuzzleGridTransitionController.h"
#include "game/data/ThemeData.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GridTransitionModel.h"
#include "game/view/PuzzleGridView.h"

namespace pelk::test {
namespace {

// A refold from a grid of colour 1 in "theme1" into the three-singles puzzle in "theme5Col".
class TransitionControllerTest : public GridControllerTest {
protected:
    // The log is attached to the model before the controller is bound, so it misses nothing that
    // the refold sends. Unlike the session fixture, this one gives the view no puzzle.
    PuzzleGridTransitionController& bindRefold() {
        refold = std::make_shared<GridTransitionModel>();
        refold->initWithData(makePuzzle(16, 10, std::string(160, '1'), "theme1"));
        grid = std::make_unique<GridEventLog>(*refold);
        return bindTo<PuzzleGridTransitionController>(refold);
    }
    std::shared_ptr<PuzzleData> target() const { return gradedPuzzle(threeSinglesGrid(), 3, 4, "next", "theme5Col"); }

    std::shared_ptr<GridTransitionModel> refold;
    // Declared after refold, so the log is destroyed before the fixture lets go of the model it
    // listens to.
    std::unique_ptr<GridEventLog> grid;
};

TEST_F(TransitionControllerTest, refoldStartsAtTheCentreCellAndEndsWithTheTargetOnce) {
    auto& bound = bindRefold();
    // A refold has no moves to count, and -1 sets that apart from a session at 0.
    EXPECT_EQ(bound.getTurns(), -1);
    const auto next = target();
    bound.radialTransitionTo(next, std::nullopt, 1.5);
    EXPECT_EQ(bound.nextPuzzle(), next);
    const auto cells = grid->ofType(PuzzleGridMVEvent::UPDATE_CELL);
    ASSERT_FALSE(cells.empty());
    // Without a start cell the refold begins at column 8 of row 5, which is 5 * 16 + 8 = 88.
    EXPECT_EQ(cells.front().cellNum, 5 * 16 + 8);
    // The first ring already runs at the pace 1.5 s of spreading reach.
    const auto folds = grid->ofType(PuzzleGridMVEvent::TRANSITION_CELL_START);
    ASSERT_FALSE(folds.empty());
    EXPECT_LT(folds.front().duration, 0.7);
    ASSERT_TRUE(view->pallettView()->theme());
    // The palette takes the target's theme at once, before any cell has had time to fold.
    EXPECT_EQ(view->pallettView()->theme()->name, "theme5Col");

    advance(20);
    EXPECT_EQ(sceneLines(), std::vector<std::string>{"onDoneTrans next"});
    EXPECT_EQ(sceneEvents->last, next);
    EXPECT_EQ(bound.getTurns(), -1);
}

TEST_F(TransitionControllerTest, aGivenStartCellIsUsed) {
    auto& bound = bindRefold();
    bound.radialTransitionTo(target(), kit::Point{3, 2});
    const auto cells = grid->ofType(PuzzleGridMVEvent::UPDATE_CELL);
    ASSERT_FALSE(cells.empty());
    // The point holds column and row, so {3, 2} is cell 2 * 16 + 3 = 35.
    EXPECT_EQ(cells.front().cellNum, 2 * 16 + 3);
}

TEST_F(TransitionControllerTest, duringTheRefoldOnlyTheHomeButtonIsHeard) {
    auto& bound = bindRefold();
    bound.radialTransitionTo(target(), std::nullopt, 1.5);
    advance(0.5);
    // A copy, compared with no time advanced in between, so a difference could come only from the
    // input.
    const auto before = refold->_colours;
    tap(0, 0, 3);
    send(PuzzleAreaVCEvent::TOUCH_MOVED, 1, 0);
    send(PuzzleAreaVCEvent::PRESS_RESET);
    send(PuzzleAreaVCEvent::PRESS_HINT);
    // The tap asked for colour 3, so a palette still at 1 shows that the pick was ignored together
    // with the touch.
    EXPECT_EQ(palette->currentColour, 1);
    EXPECT_EQ(refold->_colours, before);
    EXPECT_TRUE(sceneLines().empty());
    send(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(sceneLines(), std::vector<std::string>{"onGotoLvlSel"});
}

// Disposing cuts the controller off but does not stop the model, which folds on to its end and
// completes once. Only the report to the scene is missing, and the home button is no longer heard
// either.
TEST_F(TransitionControllerTest, aDisposedControllerDoesNotReportTheRefoldsEnd) {
    auto& bound = bindRefold();
    bound.radialTransitionTo(target(), std::nullopt, 1.5);
    advance(0.5);
    bound.dispose();
    advance(20);
    EXPECT_EQ(grid->count(PuzzleGridMVEvent::TRANS_COMPLETE), 1);
    send(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_TRUE(sceneLines().empty());
}

}  // namespace
}  // namespace pelk::test
