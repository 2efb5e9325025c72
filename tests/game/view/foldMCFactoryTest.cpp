/*
 * Checks a pool that keeps a separate list of idle fold clips for each set of frames. A clip is
 * taken by index, runs, and goes back to the list of that index, either by hand or by itself when
 * it finishes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/view/GridViewSupport.h"
#include "game/view/PuzzleGridTransitionView.h"
#include "game/view/foldMCFactory.h"
#include "kit/display/MovieClip.h"

namespace pelk::test {
namespace {

using foldMCFactoryTest = GridViewTest;

TEST_F(foldMCFactoryTest, handsOutTheClipPutBackLastPerIndexAndMakesOneOnlyWhenItsListIsEmpty) {
    const auto atlas = makeThemeAtlas(2, FULL_ATLAS);
    const auto first = atlas->getTextures("sq1_fold_");
    const auto second = atlas->getTextures("sq2_fold_");
    auto pool = std::make_shared<foldMCFactory>(std::vector<foldMCFactory::Frames>{first, second});

    const auto a = pool->getMCFrom(0);
    const auto b = pool->getMCFrom(0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_DOUBLE_EQ(a->pivotX(), 75);
    EXPECT_DOUBLE_EQ(a->pivotY(), 75);
    EXPECT_DOUBLE_EQ(a->scaleX(), 1.0 / 64);
    EXPECT_EQ(a->factoryIndex(), 0);
    ASSERT_EQ(a->clip()->numFrames(), FOLD_FRAMES);
    EXPECT_EQ(a->clip()->getFrameTexture(1), first[1]);
    // The clip turns about the frame's centre, a hair off it.
    EXPECT_DOUBLE_EQ(a->clip()->x(), 75);
    EXPECT_DOUBLE_EQ(a->clip()->pivotX(), 75.36);
    EXPECT_DOUBLE_EQ(a->clip()->pivotY(), 75.39);

    pool->returnMCTo(a, 0);
    pool->returnMCTo(b, 0);
    // The list is last in, first out: b went back after a, so it comes out first.
    EXPECT_EQ(pool->getMCFrom(0), b);
    EXPECT_EQ(pool->getMCFrom(0), a);
    const auto other = pool->getMCFrom(1);
    EXPECT_NE(other, a);
    EXPECT_EQ(other->clip()->getFrameTexture(0), second[0]);
    // An index beyond the two frame sets still gives a clip, but one without frames.
    EXPECT_EQ(pool->getMCFrom(4)->clip()->numFrames(), 0);
}

TEST_F(foldMCFactoryTest, disposeDropsTheIdleClipsAndLeavesTheRunningOnesAlone) {
    const auto atlas = makeThemeAtlas(1, FULL_ATLAS);
    auto pool = std::make_shared<foldMCFactory>(std::vector<foldMCFactory::Frames>{atlas->getTextures("sq1_fold_")});
    const auto idle = pool->getMCFrom(0);
    const auto running = pool->getMCFrom(0);
    pool->returnMCTo(idle, 0);
    running->setDuration(0.1);

    pool->dispose();
    // The test still holds `idle`, so a new clip cannot reuse its address and the comparison is
    // reliable.
    EXPECT_NE(pool->getMCFrom(0), idle);
    EXPECT_TRUE(running->isRunning());
    advance(0.11);
    EXPECT_FALSE(running->isRunning());
    EXPECT_EQ(playedOf("fold_next").size(), 2u);
    // The clip put itself back when it finished, even though the pool had been disposed of in the
    // meantime.
    EXPECT_EQ(pool->getMCFrom(0), running);
}

}  // namespace
}  // namespace pelk::test
