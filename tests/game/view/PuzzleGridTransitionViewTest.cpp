/*
 * Checks the clips that a grid view puts into its transition container when a fold starts: where
 * they lie and turn, which frames they hold, when they sound, and what becomes of them at their
 * end. A test sends a fold start with a cell, a colour, a direction and a length in seconds, picks
 * the clip up by its child index and then moves time on in steps. The juggler, the mixer, the
 * theme assets and the half-size flag are global, so the tests that loop over cases clear or
 * replace what the case before left there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/view/GridViewSupport.h"
#include "game/view/PuzzleGridTransitionView.h"
#include "game/view/foldMCFactory.h"
#include "kit/display/MovieClip.h"

namespace pelk::test {
namespace {

using kit::testing::isNear;

// Colours count from 1 as the digits of a grid do, so colour 1 is entry 0. Colour 0 has no entry
// and must not be passed.
std::uint32_t colour(int k) { return SQUARE_COLOURS[k - 1]; }

class PuzzleGridTransitionViewTest : public GridViewTest {
protected:
    // A child of another type gives null, which is why callers assert the clip before using it.
    std::shared_ptr<PuzzleGridTransitionView> clipAt(const PuzzleGridView& view, int index) {
        return std::dynamic_pointer_cast<PuzzleGridTransitionView>(view.transitionContainer()->getChildAt(index));
    }
    // The overlays tint what lies below them. With both hidden, a rendered pixel can be compared
    // with a plain tile or frame colour.
    static void hideOverlays(PuzzleGridView& view) {
        view.overlayScreen->setVisible(false);
        view.overlayMultiply->setVisible(false);
    }
};

TEST_F(PuzzleGridTransitionViewTest, clipTurnsToEachDirectionAboutTheCellsCentreAtBothThemeSizes) {
    struct Case {
        int rotation;
        int dx;
        int dy;
        bool isHalf;
    };
    // y grows downwards, so direction 1 is up, 2 right, 3 down and 4 left, which is one quarter
    // turn clockwise from case to case.
    const Case cases[] = {
        {1, 0, -1, false}, {2, 1, 0, false}, {3, 0, 1, false}, {4, -1, 0, false},
        {1, 0, -1, true},  {2, 1, 0, true},  {3, 0, 1, true},  {4, -1, 0, true},
    };
    // The mark lies 0.3 of a frame from its centre: 45 of 150 pixels, about 44 of the half-size frame's 72
    // pixels drawn at their larger scale.
    constexpr int REACH = 44;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.rotation << (c.isHalf ? " half" : " full"));
        // Clips of the case before would otherwise run on. The flag and the theme are set before
        // the view is built, so that it takes up this case's frame size.
        kit::Juggler::instance().purge();
        Constants::halfTheme = c.isHalf;
        Root::assets->removeTheme("theme1");
        Root::assets->addTheme("theme1", makeTheme("theme1", 4));
        auto view = boundView();
        hideOverlays(*view);
        // Row 4, column 5, which is cell 69. Clip positions are in cells, so its centre is at
        // (5.5, 4.5).
        const int cell = 4 * 16 + 5;
        sendFoldStart(cell, 2, c.rotation, 0.7);

        const auto clip = clipAt(*view, 0);
        ASSERT_TRUE(clip);
        EXPECT_DOUBLE_EQ(clip->x(), 5.5);
        EXPECT_DOUBLE_EQ(clip->y(), 4.5);
        const auto picture = renderAtCanvasScale(*view);
        const auto [x, y] = centreOf(cell);
        // The centre pixel fails if the frame turns about a corner instead of its middle. The mark
        // must then show on the side the fold heads for, with the grid's colour 1 still on the
        // opposite side, so a half turn too many fails as well.
        EXPECT_TRUE(isNear(picture.pixelAt(x, y), colour(2))) << "the frame's centre on the cell's";
        EXPECT_TRUE(isNear(picture.pixelAt(x + c.dx * REACH, y + c.dy * REACH), FOLD_MARK)) << "ahead";
        EXPECT_TRUE(isNear(picture.pixelAt(x - c.dx * REACH, y - c.dy * REACH), colour(1))) << "behind";
    }
}

TEST_F(PuzzleGridTransitionViewTest, clipSoundsAtItsStartAndTwoFlipsAtItsDurationsVolumeThenGoesBackToItsPool) {
    auto view = boundView();
    sendFoldStart(20, 2, 1, 0.7);
    const auto clip = clipAt(*view, 0);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->volume(), 0.7);
    EXPECT_EQ(playedOf("fold_start"), std::vector<double>{0.7});
    ASSERT_EQ(clip->clip()->numFrames(), FOLD_FRAMES);
    EXPECT_DOUBLE_EQ(clip->clip()->getFrameDuration(0), 0.35);
    EXPECT_DOUBLE_EQ(clip->clip()->getFrameDuration(1), 0.35);

    // Flips at 1.9 / 4 and 3.9 / 4 of 0.7 s: 0.3325 s and 0.6825 s.
    advance(0.332);
    EXPECT_TRUE(playedOf("fold_next").empty());
    EXPECT_EQ(clip->clip()->currentFrame(), 0);
    // The total goes from 0.332 to 0.333 s and so crosses the first flip. The next two steps do
    // the same for the second, from 0.682 to 0.683 s. The first sound comes before the picture
    // changes at 0.35 s.
    advance(0.001);
    EXPECT_EQ(playedOf("fold_next"), std::vector<double>{0.7});
    advance(0.349);
    EXPECT_EQ(playedOf("fold_next").size(), 1u);
    EXPECT_EQ(clip->clip()->currentFrame(), 1);
    advance(0.001);
    EXPECT_EQ(playedOf("fold_next"), (std::vector<double>{0.7, 0.7}));

    // The total is now 0.6995 s, just short of the 0.7 s length. The next step takes it to 0.7005
    // s.
    advance(0.0165);
    EXPECT_TRUE(clip->isRunning());
    EXPECT_EQ(clip->parent(), view->transitionContainer().get());
    advance(0.001);
    EXPECT_FALSE(clip->isRunning());
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_FALSE(kit::Juggler::instance().contains(clip.get()));
    EXPECT_EQ(playedOf("fold_start").size() + playedOf("fold_next").size(), 3u);

    // The next fold of that colour reuses it; one that starts meanwhile needs another.
    sendFoldStart(21, 2, 3, 0.2);
    sendFoldStart(22, 2, 3, 0.2);
    // The test still holds the first clip, so no new object can have its address and equality
    // proves reuse.
    EXPECT_EQ(clipAt(*view, 0), clip);
    EXPECT_NE(clipAt(*view, 1), clip);
}

TEST_F(PuzzleGridTransitionViewTest, aFoldIntoNoPaperPlaysTheFirstColoursFramesAndOneBeyondTheThemeShowsNothing) {
    struct Case {
        const char* what;
        int colour;
        int index;
        int frames;
        std::uint32_t ahead;
    };
    // The pool index is the colour less one, and colour 0 shares index 0 with colour 1. Where
    // there are no frames, the pixel ahead shows the grid's own colour 2.
    const Case cases[] = {
        {"into colour 0", 0, 0, FOLD_FRAMES, FOLD_MARK},
        {"into a colour the theme lacks", 9, 8, 0, colour(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The exact sound counts below hold for one case, so the clips and sounds of the case
        // before go first.
        kit::Juggler::instance().purge();
        kit::SoundMixer::instance().stopAll();
        model = makeModel(std::string(160, '2'));
        auto view = std::make_shared<PuzzleGridView>();
        view->setModel(model);
        hideOverlays(*view);
        const int cell = 70;
        sendFoldStart(cell, c.colour, 1, 0.3);

        const auto clip = clipAt(*view, 0);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->factoryIndex(), c.index);
        ASSERT_EQ(clip->clip()->numFrames(), c.frames);
        if (c.frames > 0) {
            EXPECT_EQ(clip->clip()->getFrameTexture(0),
                      Root::assets->getTheme("theme1")->atlas->getTexture("sq1_fold_0000"));
        }
        const auto [x, y] = centreOf(cell);
        EXPECT_TRUE(isNear(renderAtCanvasScale(*view).pixelAt(x, y - 44), c.ahead));

        // Just past the 0.3 s length. A clip without frames still lasts its full time, sounds both
        // flips and goes back to its own pool, here at index 8.
        advance(0.31);
        EXPECT_EQ(playedOf("fold_start"), std::vector<double>{0.3});
        EXPECT_EQ(playedOf("fold_next").size(), 2u);
        EXPECT_EQ(view->transitionContainer()->numChildren(), 0);
        EXPECT_EQ(view->foldFactory()->getMCFrom(c.index), clip);
    }
}

TEST_F(PuzzleGridTransitionViewTest, aClipEndingAfterItsPoolWasReplacedDisposesItself) {
    auto view = boundView();
    sendFoldStart(20, 2, 1, 0.2);
    const auto clip = clipAt(*view, 0);
    ASSERT_TRUE(clip);
    // Setting a theme replaces the factory, even under the same name. The running clip belongs to
    // the old one and must not turn up in the new pool.
    view->setTheme("theme1");

    advance(0.25);
    EXPECT_EQ(playedOf("fold_next").size(), 2u);
    EXPECT_FALSE(clip->isRunning());
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_NE(view->foldFactory()->getMCFrom(1), clip);
}

TEST_F(PuzzleGridTransitionViewTest, clipsRunningUnseenEndSafelyAfterTheViewIsDisposedAndDestroyed) {
    auto view = boundView();
    sendFoldStart(20, 2, 1, 0.2);
    sendFoldStart(21, 3, 2, 0.2);
    // Weak pointers keep the test itself from holding the clips alive, so expiry shows that
    // nothing else does either.
    const std::weak_ptr<PuzzleGridTransitionView> unseen = clipAt(*view, 0);
    view->setModel(makeModel(std::string(160, '2')));
    sendFoldStart(22, 2, 3, 0.2);  // to the earlier model, which nobody hears now
    // Fold starts go out through the fixture's model, so it has to be the view's current one
    // before the next is sent.
    model = std::dynamic_pointer_cast<GridPuzzleModel>(view->model());
    sendFoldStart(23, 2, 3, 0.2);
    const std::weak_ptr<PuzzleGridTransitionView> shown = clipAt(*view, 0);
    ASSERT_FALSE(unseen.expired());
    ASSERT_FALSE(shown.expired());

    view->dispose();
    view.reset();
    // The steps total 0.3 s, past the 0.2 s length. The clips for cells 20 and 21 give two flips
    // apiece, the one for cell 23 none.
    advance(0.1);
    advance(0.2);
    EXPECT_TRUE(unseen.expired());
    EXPECT_TRUE(shown.expired());
    // Only the clip out of view was still running when the view went: it sounded both flips.
    EXPECT_EQ(playedOf("fold_next").size(), 4u);
}

}  // namespace
}  // namespace pelk::test
