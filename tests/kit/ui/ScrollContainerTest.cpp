/*
 * Exercises a horizontally paged scroll container, first by its events and positions, then by the
 * pixels it draws. A scroll raises one start and one completion, and the fixture logs both with
 * the position at that moment, so that a single comparison checks order, count and place. Time
 * passes only when a test advances the stage, which makes animations and drag speeds exact. On
 * release a drag settles on a page, chosen by position when slow and by direction when flung.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UiTestStage.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/ui/Check.h"
#include "kit/ui/ScrollContainer.h"

namespace {

using kit::ScrollContainer;

class ScrollContainerTest : public ::testing::Test {
protected:
    // Three pages of 640 give page positions 0, 640 and 1280; the expected values below rest on
    // these.
    void SetUp() override {
        panel = std::make_shared<ScrollContainer>(640, 960);
        ui.stage->addChild(panel);
        for (int i = 0; i < 3; ++i) {
            auto page = std::make_shared<kit::Sprite>();
            page->addChild(std::make_shared<kit::Quad>(640, 960));
            panel->addChild(page);
        }
        for (const char* type : {ScrollContainer::SCROLL_START, ScrollContainer::SCROLL_COMPLETE}) {
            panel->addEventListener(type, kit::Listener::fromFunction([this](kit::Event& event) {
                // The position is cut to a whole number, so an entry reads like
                // "scrollComplete@1280".
                trace.push_back(event.type() + "@" + std::to_string(static_cast<int>(panel->horizontalScrollPosition())));
            }));
        }
    }
    // A button at (100, 100) on the given page.
    std::shared_ptr<kit::Button> addButton(int page) {
        // The button covers x 100 to 300 and y 100 to 180 of its page, so a tap at (150, 140) hits
        // it while that page is shown.
        auto button = std::make_shared<kit::Button>(kit::Texture::empty(200, 80));
        button->setPosition(100, 100);
        // The cast holds because the set-up adds nothing but sprites as pages.
        std::static_pointer_cast<kit::Sprite>(panel->getChildAt(page))->addChild(button);
        button->addEventListener(kit::Event::TRIGGERED, kit::Listener::fromFunction([this](kit::Event&) { ++triggered; }));
        return button;
    }

    kittest::UiTestStage ui;
    std::shared_ptr<ScrollContainer> panel;
    std::vector<std::string> trace;
    int triggered = 0;
};

TEST_F(ScrollContainerTest, animatedScrollRaisesStartAndCompleteOnceAndLandsOnThePage) {
    int scrollEvents = 0;
    panel->addEventListener(ScrollContainer::SCROLL, kit::Listener::fromFunction([&](kit::Event&) { ++scrollEvents; }));
    panel->scrollToPageIndex(2, 0, 0.6);
    // The start is raised inside the call, before the panel has moved.
    EXPECT_EQ(trace, std::vector<std::string>{"scrollStart@0"});
    ui.advance(0.3);
    EXPECT_GT(panel->horizontalScrollPosition(), 0);
    EXPECT_LT(panel->horizontalScrollPosition(), 1280);
    EXPECT_TRUE(panel->isScrolling());
    // Brings the total to 0.65 s, just past the 0.6 s of the animation.
    ui.advance(0.35);
    EXPECT_EQ(trace, (std::vector<std::string>{"scrollStart@0", "scrollComplete@1280"}));
    EXPECT_EQ(panel->horizontalPageIndex(), 2);
    EXPECT_GT(scrollEvents, 3);
    // Pages sit side by side, one panel width apart.
    EXPECT_EQ(panel->getChildAt(2)->x(), 0);
    // A page stands at its index times 640 less the scroll position: 640 - 1280 = -640.
    EXPECT_EQ(panel->getChildAt(1)->x(), -640);
}

TEST_F(ScrollContainerTest, everyScrollCompletesOnALaterStepEvenAtOnceOrToTheShownPage) {
    struct Case {
        const char* name;
        int page;
        double seconds;
        double expectedPosition;
    };
    // Page indexes out of range are brought to the nearest page: 7 ends at 1280, the last page,
    // and -2 at 0.
    const Case cases[] = {
        {"at once", 1, 0, 640},
        {"at once to the page shown", 0, 0, 0},
        {"animated to the page shown", 0, 0.6, 0},
        {"beyond the last page", 7, 0, 1280},
        {"before the first page", -2, 0.4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setHorizontalScrollPosition(0);
        trace.clear();
        // The caller locks its input after asking; only the completion unlocks it.
        bool isLocked = false;
        auto unlock = kit::Listener::fromFunction([&](kit::Event&) { isLocked = false; });
        panel->addEventListener(ScrollContainer::SCROLL_COMPLETE, unlock);
        panel->scrollToPageIndex(c.page, 0, c.seconds);
        // Set only after the call has returned. A completion raised inside the call would come
        // before the lock, and the caller would stay locked for good.
        isLocked = true;
        // Only the start has been logged so far, even for a scroll of zero seconds.
        EXPECT_EQ(trace.size(), 1u);
        ui.advance(c.seconds + 0.05);
        EXPECT_FALSE(isLocked);
        EXPECT_EQ(trace.size(), 2u);
        EXPECT_EQ(panel->horizontalScrollPosition(), c.expectedPosition);
        EXPECT_FALSE(panel->isScrolling());
        // The listener refers to this turn's isLocked, which ends with the turn, while the panel
        // lives on.
        panel->removeEventListener(ScrollContainer::SCROLL_COMPLETE, unlock);
    }
}

TEST_F(ScrollContainerTest, aScrollAskedForDuringAnotherKeepsOnePairOfEvents) {
    panel->scrollToPageIndex(2, 0, 0.6);
    ui.advance(0.2);
    // Takes over the running scroll: no second start, no completion at 1280, and one completion
    // where the panel finally lands.
    panel->scrollToPageIndex(1, 0, 0);
    ui.advance(0.6);
    EXPECT_EQ(trace, (std::vector<std::string>{"scrollStart@0", "scrollComplete@640"}));
}

TEST_F(ScrollContainerTest, slowDragSnapsToTheNearestPage) {
    struct Case {
        double toX;
        int expectedPage;
    };
    // Dragged from x 600 over 2 s: less than half a page stays, more turns.
    for (const Case& c : {Case{300, 0}, Case{200, 1}, Case{610, 0}}) {
        SCOPED_TRACE(c.toX);
        panel->setHorizontalScrollPosition(0);
        trace.clear();
        ui.drag(600, 500, c.toX, 500, 20, 0.1);
        ui.advance(0.6);
        EXPECT_EQ(panel->horizontalPageIndex(), c.expectedPage);
        EXPECT_EQ(panel->horizontalScrollPosition(), c.expectedPage * 640);
        // A touch that never passed the threshold is a tap, and no scroll at all.
        EXPECT_EQ(trace.size(), c.toX == 610 ? 0u : 2u);
    }
}

// Three quarters of a page dragged in two coarse steps, the touch ending where it last moved (as three mouse
// events come), pages as the smooth drag of the same length does; so does a touch whose end comes far from its
// last move. The steps are slower than a fling, so that only where the panel stands decides.
TEST_F(ScrollContainerTest, aCoarseDragPagesAsASmoothOneDoes) {
    struct Case {
        const char* label;
        int steps;
        double secondsPerStep;
        bool endsWhereItMoved;
    };
    const Case cases[] = {
        {"smooth", 40, 0.05, true},
        {"two steps", 2, 0.15, true},
        {"one step, far end", 1, 0.15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        panel->setHorizontalScrollPosition(640);
        ui.advance(0.1);
        trace.clear();
        const double toX = 120;
        // In the last case the final move stops at 360, only 240 from the start and short of half
        // a page. The page turns only if the end of the touch at 120 counts as well.
        const double lastMoveX = c.endsWhereItMoved ? toX : 360;
        ui.touches.enqueue(1, kit::Touch::BEGAN, 600, 500);
        for (int i = 1; i <= c.steps; ++i) {
            ui.touches.advanceTime(c.secondsPerStep);
            // Spreads the way evenly over the steps: two steps go to 360 and then 120.
            ui.touches.enqueue(1, kit::Touch::MOVED, 600 + (lastMoveX - 600) * i / c.steps, 500);
        }
        // A second of waiting makes the last 240 units slow, so the page cannot turn as a fling.
        if (!c.endsWhereItMoved) ui.touches.advanceTime(1);
        ui.touches.enqueue(1, kit::Touch::ENDED, toX, 500);
        ui.advance(0.6);
        EXPECT_EQ(panel->horizontalScrollPosition(), 2 * 640);
        EXPECT_EQ(trace, (std::vector<std::string>{"scrollStart@640", "scrollComplete@1280"}));
    }
}

TEST_F(ScrollContainerTest, flingTurnsOnePageInItsDirection) {
    // 60 units are far less than half a page, so here the speed alone turns it.
    ui.drag(400, 500, 340, 500, 3, 0.02);  // 60 units in 0.08 s
    ui.advance(0.6);
    EXPECT_EQ(panel->horizontalPageIndex(), 1);
    ui.drag(300, 500, 360, 500, 3, 0.02);
    ui.advance(0.6);
    EXPECT_EQ(panel->horizontalPageIndex(), 0);
    // Flung past the first page, it comes back to it.
    ui.drag(300, 500, 400, 500, 3, 0.02);
    ui.advance(0.6);
    EXPECT_EQ(panel->horizontalScrollPosition(), 0);
    // The third pair belongs to the fling past the first page: it counts as a scroll although it
    // starts and ends at 0.
    EXPECT_EQ(trace, (std::vector<std::string>{"scrollStart@0", "scrollComplete@640", "scrollStart@640",
                                               "scrollComplete@0", "scrollStart@0", "scrollComplete@0"}));
}

TEST_F(ScrollContainerTest, childrenGetTapsButNotDrags) {
    auto button = addButton(0);
    auto check = std::make_shared<kit::Check>(kit::Texture::empty(40, 40));
    check->setPosition(100, 400);
    std::static_pointer_cast<kit::Sprite>(panel->getChildAt(0))->addChild(check);

    ui.tap(150, 140);
    ui.tap(120, 420);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(check->isSelected());
    // A wobble below the threshold is still a tap.
    ui.drag(150, 140, 160, 145, 3, 0.05);
    EXPECT_EQ(triggered, 2);

    // Both drags begin on a control and move far enough to scroll, which cancels the press.
    // Neither reaches half a page, so the panel returns to page 0.
    ui.drag(150, 140, 20, 140, 5, 0.1);
    ui.drag(120, 420, 20, 420, 5, 0.1);
    // Lets the panel come to rest, since a touch on a moving panel would catch it instead of
    // tapping.
    ui.advance(0.6);
    EXPECT_EQ(triggered, 2);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(button->state(), kit::Button::STATE_UP);
    EXPECT_STREQ(check->skinName(), "selected");
    // The cancelled press leaves the button working.
    ui.tap(150, 140);
    EXPECT_EQ(triggered, 3);
}

TEST_F(ScrollContainerTest, touchOnAMovingPanelCatchesItInsteadOfTapping) {
    addButton(1);
    panel->scrollToPageIndex(1, 0, 0.6);
    // Leaves 0.05 s of the animation to run, so the tap meets a panel still in motion.
    ui.advance(0.55);
    ui.tap(150, 140);
    ui.advance(0.6);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(panel->horizontalPageIndex(), 1);
    // The caught panel still settles on the page, within the one pair of events already begun.
    EXPECT_EQ(trace, (std::vector<std::string>{"scrollStart@0", "scrollComplete@640"}));
    // The same tap on the resting panel triggers the button, so it was the motion that held it
    // back before.
    ui.tap(150, 140);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ScrollContainerTest, panelDestroyedWhileScrollingLeavesNothingToFire) {
    panel->scrollToPageIndex(2, 0, 0.6);
    panel->removeFromParent(true);
    // Drops the fixture's own reference as well. The animation must not keep calling into the
    // panel, so the log ends at the start event.
    panel.reset();
    ui.advance(1);
    EXPECT_EQ(trace, std::vector<std::string>{"scrollStart@0"});
    auto other = std::make_shared<ScrollContainer>(100, 100);
    // Even an immediate scroll leaves its completion for a later step, and here the container is
    // gone before that step comes. There is nothing left to compare; the check is that advancing
    // does no harm.
    other->scrollToPageIndex(0, 0, 0);
    other.reset();
    ui.advance(0.1);
}

// Pages of a colour each, a quad apiece: the quads drawn count the pages drawn.
class ScrollContainerDrawTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        canvas = kit::RenderTexture::create(60, 20);
        // The view covers x 10 to 50 of a canvas 60 wide, leaving ten pixels on each side where
        // anything drawn outside it would show.
        panel->setPosition(10, 0);
        scene->addChild(panel);
        for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u}) {
            auto page = std::make_shared<kit::Sprite>();
            page->addChild(std::make_shared<kit::Quad>(40, 20, colour));
            panel->addChild(page);
        }
    }
    kit::Bitmap draw() {
        // Cleared before each drawing, so the quad count belongs to this one alone.
        painter->resetStatistics();
        canvas->clear();
        canvas->draw(*scene);
        return canvas->readPixels();
    }

    std::shared_ptr<kit::Sprite> scene = std::make_shared<kit::Sprite>();
    std::shared_ptr<ScrollContainer> panel = std::make_shared<ScrollContainer>(40, 20);
    std::shared_ptr<kit::RenderTexture> canvas;
};

TEST_F(ScrollContainerDrawTest, drawsOnlyThePagesThatReachIntoTheView) {
    // At position 60 the view spans 60 to 100 of the content: the second page, 40 to 80, fills its
    // left half and the third its right, so two quads. At 40 the first page only touches the edge
    // and is not drawn. Positions -10 and 130 go ten units past the ends and leave an empty strip,
    // read as 0. Expected colours carry full alpha in the top byte.
    const struct {
        double position;
        int quads;
        std::uint32_t left;
        std::uint32_t right;
    } cases[] = {{0, 1, 0xFFFF0000, 0xFFFF0000},   {40, 1, 0xFF00FF00, 0xFF00FF00}, {60, 2, 0xFF00FF00, 0xFF0000FF},
                 {120, 1, 0xFFFFFF00, 0xFFFFFF00}, {-10, 1, 0, 0xFFFF0000},         {130, 1, 0xFFFFFF00, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        panel->setHorizontalScrollPosition(c.position);
        const kit::Bitmap pixels = draw();
        EXPECT_EQ(painter->statistics().quads, c.quads);
        // Pixels 11 and 48 lie just inside the view's edges, at 1 and 38 of its 40 units.
        EXPECT_EQ(pixel(pixels, 11, 10), c.left);
        EXPECT_EQ(pixel(pixels, 48, 10), c.right);
        // Nothing is drawn outside the view.
        EXPECT_EQ(pixel(pixels, 5, 10), 0u);
        EXPECT_EQ(pixel(pixels, 55, 10), 0u);
    }
}

}  // namespace
