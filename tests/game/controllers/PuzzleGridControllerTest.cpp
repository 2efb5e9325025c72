/*
 * Checks the base grid controller by itself, without the bindTo helper: the order in which it
 * accepts a view and a model, and the mark that editing leaves behind. Each controller is disposed
 * by the test that made it, while the view it was bound to still exists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ControllerSupport.h"
#include "game/controllers/PuzzleGridController.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/model/GridPuzzleModel.h"

namespace pelk::test {
namespace {

using BaseControllerTest = GridControllerTest;

TEST_F(BaseControllerTest, aViewIsBoundOnceAndAModelOnlyAfterIt) {
    PuzzleGridController base;
    auto gridModel = std::make_shared<GridPuzzleModel>();
    gridModel->initWithData(gradedPuzzle(threeSinglesGrid(), 3, 4));
    // Refused because no view is set yet, and the model is not kept either, so the same model can
    // be offered again after setAreaView.
    EXPECT_FALSE(base.setModel(gridModel));
    EXPECT_FALSE(base.gridModel());
    EXPECT_TRUE(base.setAreaView(view));
    EXPECT_FALSE(base.setAreaView(std::make_shared<PuzzleAreaView>()));
    EXPECT_EQ(base.areaView(), view);
    EXPECT_TRUE(base.setModel(gridModel));
    EXPECT_EQ(base.currentPuzzle(), gridModel->puzzleData);
    // Only a session controller counts moves.
    EXPECT_EQ(base.getTurns(), -1);
    base.dispose();
}

TEST_F(BaseControllerTest, editingOnceLeavesItsMarkThroughEveryLaterToggle) {
    PuzzleGridController base;
    base.setAreaView(view);
    base.setIsEditing(false);
    EXPECT_FALSE(base.everInEdit());
    base.setIsEditing(true);
    base.setIsEditing(false);
    EXPECT_FALSE(base.isEditing());
    EXPECT_TRUE(base.everInEdit());

    // The edit switch marks the controller even when it switches editing off.
    PuzzleGridController other;
    // A view of its own keeps the toggle below away from the first controller, which is still
    // bound to the fixture's view.
    other.setAreaView(std::make_shared<PuzzleAreaView>());
    PuzzleMenuVCEvent off(PuzzleMenuVCEvent::TOGGLE_EDIT);
    off.toggle = false;
    other.areaView()->dispatchEvent(off);
    EXPECT_FALSE(other.isEditing());
    EXPECT_TRUE(other.everInEdit());
    base.dispose();
    other.dispose();
    other.areaView()->dispose();
}

}  // namespace
}  // namespace pelk::test
