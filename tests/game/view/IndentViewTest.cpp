/*
 * Presses a cell with the colour it already has and follows the shadow this leaves in the grid's
 * transition container. The tests step a shadow through appearing, playing out and being dropped
 * early, on a clock moved by hand, and look at the sound mixer and the juggler for anything left
 * behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/view/GridViewSupport.h"
#include "game/view/IndentView.h"
#include "kit/display/MovieClip.h"

namespace pelk::test {
namespace {

using IndentViewTest = GridViewTest;

TEST_F(IndentViewTest, aPressOnTheCellsOwnColourShowsAShadowOnceAndSoundsWhenEffectsAreOn) {
    auto view = boundView();
    const auto& container = view->transitionContainer();
    EXPECT_FALSE(model->takeTurn(2, 3, 1));
    ASSERT_EQ(container->numChildren(), 1);
    const auto indent = std::dynamic_pointer_cast<IndentView>(container->getChildAt(0));
    ASSERT_TRUE(indent);
    // Cell (2, 3) has its centre at (2.5, 3.5) in grid units. The pivot of 32 is the middle of 64
    // points, which the scale of 1 / 64 shrinks to one cell.
    EXPECT_DOUBLE_EQ(indent->x(), 2.5);
    EXPECT_DOUBLE_EQ(indent->y(), 3.5);
    EXPECT_DOUBLE_EQ(indent->pivotX(), 32);
    EXPECT_DOUBLE_EQ(indent->scaleX(), 1.0 / 64);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].name, "fold_next_5");

    GameState::instance().setEnabledSoundFX(false, false);
    // Drops the first press's sound, so the empty list below speaks for the second press.
    kit::SoundMixer::instance().stopAll();
    EXPECT_FALSE(model->takeTurn(2, 3, 1));
    EXPECT_EQ(container->numChildren(), 2);
    EXPECT_TRUE(played().empty());
}

TEST_F(IndentViewTest, theShadowLeavesItsParentAtTheEndOfItsFramesAndIsDisposed) {
    auto parent = std::make_shared<kit::Sprite>();
    auto shown = std::make_shared<IndentView>();
    parent->addChild(shown);
    // Has no parent to leave, yet must stop and let go of its listener just the same.
    auto alone = std::make_shared<IndentView>();
    ASSERT_EQ(shown->clip()->numFrames(), PRESS_SHADOW_FRAMES);
    const double length = PRESS_SHADOW_FRAMES / IndentView::FRAMES_PER_SECOND;

    advance(length - 0.01);
    EXPECT_EQ(shown->parent(), parent.get());
    EXPECT_TRUE(kit::Juggler::instance().contains(shown->clip().get()));
    advance(0.02);
    EXPECT_EQ(parent->numChildren(), 0);
    for (const auto& indent : {shown, alone}) {
        EXPECT_FALSE(kit::Juggler::instance().contains(indent->clip().get()));
        EXPECT_FALSE(indent->clip()->hasEventListener(kit::Event::COMPLETE));
    }
}

TEST_F(IndentViewTest, aShadowDroppedWhilePlayingLeavesNothingOnTheClock) {
    auto indent = std::make_shared<IndentView>();
    // A weak pointer adds no owner, so it expires only if the juggler holds no reference of its
    // own.
    const std::weak_ptr<kit::MovieClip> clip = indent->clip();
    indent.reset();
    EXPECT_TRUE(clip.expired());
    advance(1);
}

}  // namespace
}  // namespace pelk::test
