/*
 * Tests a row of page icons with an arrow that marks the selected one. The fixture builds six
 * icons, records the events the indicator sends as short strings, and feeds touches through its
 * own stage and touch processor. Selections are made directly with setSelected or by touching an
 * icon, and the arrow then either jumps or eases on the shared juggler, which the tests advance by
 * hand. Further tests cover disposal, the number of draw calls and saved pictures at two screen
 * heights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MenuWidgetTestSupport.h"
#include "ScreenshotSupport.h"
#include "game/events/StagePageIndEvent.h"
#include "game/scenes/Root.h"
#include "game/view/AutoSizer.h"
#include "game/view/StagePageInd.h"
#include "kit/anim/Juggler.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/RenderTexture.h"
#include "kit/util/Log.h"

namespace {

using pelk::StagePageInd;
using pelk::StagePageIndEvent;

// The title page's icon, then stages A and B open and C, D and E locked, as the menu builds the classic group
// with stage A passed.
class StagePageIndTest : public pelk::test::MenuWidgetTest {
protected:
    // These are the textures that SetUp and holder() later ask for by name, so an icon added there
    // needs its texture listed here too.
    StagePageIndTest()
        : MenuWidgetTest({"menu_arrow", "menu_square", "menu_colour_A", "menu_colour_B", "menu_grey_C", "menu_grey_D",
                          "menu_grey_E"}) {}

    // Icons take their index in the order they are added: 0 is the title page, 1 and 2 are open, 3
    // to 5 are locked. Both event types go into one list as type and index, for example "change
    // 2", so a test sees their order and any surplus event.
    void SetUp() override {
        MenuWidgetTest::SetUp();
        indicator = std::make_shared<StagePageInd>();
        indicator->addPageIcon(std::make_shared<kit::Image>(assets->getTexture("menu_square")));
        for (const char* name : {"menu_colour_A", "menu_colour_B"}) indicator->addPageIcon(holder(name));
        for (const char* name : {"menu_grey_C", "menu_grey_D", "menu_grey_E"}) indicator->addPageIconDisabled(holder(name));
        for (const char* type : {StagePageIndEvent::CHANGE, StagePageIndEvent::TRIGGERED}) {
            indicator->addEventListener(type, kit::Listener::fromFunction([this](kit::Event& event) {
                heard.push_back(event.type() + " " + std::to_string(static_cast<StagePageIndEvent&>(event).index));
            }));
        }
    }

    // Wraps the picture in a sprite, so that a touch lands on a child of the icon and not on the
    // icon itself, unlike the bare image at index 0.
    std::shared_ptr<kit::DisplayObject> holder(const char* texture) const {
        auto icon = std::make_shared<kit::Sprite>();
        icon->addChild(std::make_shared<kit::Image>(assets->getTexture(texture)));
        return icon;
    }
    // Measured in the indicator's own coordinates, so the result does not depend on where
    // putOnStage() places it or how it scales it.
    double centreOf(int index) const {
        const kit::Rectangle bounds = indicator->icons()[static_cast<std::size_t>(index)]->getBounds(indicator.get());
        return bounds.x + bounds.width / 2;
    }
    // The indicator placed as the phones' "Table" item "pageInd" places it, on a stage that takes touches.
    void putOnStage() {
        indicator->setPosition(320, 874.5);
        indicator->setScale(1.5);
        stage->addChild(indicator);
    }
    // Measured in stage coordinates, where touches are given, so the indicator must already be on
    // the stage. With putOnStage()'s scale, icon 2 lies at x = 320 - 26 × 1.5 = 281.
    kit::Point iconCentre(int index) const {
        const kit::Rectangle bounds = indicator->icons()[static_cast<std::size_t>(index)]->getBounds(stage.get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // Every call uses touch id 1, so BEGAN followed by ENDED is one finger going down and up.
    void touchIcon(int index, const char* phase) {
        const kit::Point centre = iconCentre(index);
        touches.enqueue(1, phase, centre.x, centre.y);
    }

    std::shared_ptr<StagePageInd> indicator;
    std::vector<std::string> heard;
    // Declared before touches, which is built from it; members are initialised in the order of
    // their declaration.
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(640, 960);
    kit::TouchProcessor touches{*stage};
    // The juggler is shared by the whole process, so a tween left on it would outlive the test
    // that started it.
    kit::Juggler& juggler = kit::Juggler::instance();
};

TEST_F(StagePageIndTest, iconsLieAGapApartAroundTheOriginAndTheArrowFollowsTheSelection) {
    ASSERT_EQ(indicator->icons().size(), 6u);
    // Neighbours are 52 units apart and six icons centre on the origin, so icon k lies at (k -
    // 2.5) × 52: the first at -130, the last at 130.
    const double centres[] = {-130, -78, -26, 26, 78, 130};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(centreOf(k), centres[k], 1e-9) << k;
        EXPECT_EQ(indicator->icons()[static_cast<std::size_t>(k)]->name(), std::to_string(k));
    }
    const auto& arrow = *indicator->arrow();
    EXPECT_EQ(arrow.y(), StagePageInd::ARROW_Y);
    EXPECT_EQ(arrow.scaleX(), StagePageInd::ARROW_SCALE);
    // With the pivot at half its width, the arrow's x is its centre and can be compared with the
    // icon centres directly.
    EXPECT_EQ(arrow.pivotX(), arrow.texture()->width() / 2);
    // The arrow's centre under each selection, as the menu sets it while its pages scroll: page position - 1.
    const struct {
        // The arrow's x is -130 + 52 × selection, also between icons and before the first: 0.6
        // gives -130 + 31.2 = -98.8, and -1 gives -182.
        double selection;
        double x;
    } cases[] = {{0, -130}, {-1, -182}, {0.6, -98.8}, {2.5, 0}, {5, 130}, {1, -78}};
    for (const auto& c : cases) {
        indicator->setSelected(c.selection, 0);
        EXPECT_NEAR(arrow.x(), c.x, 1e-9) << c.selection;
    }
    // A duration of zero places the arrow at once and leaves no tween behind.
    EXPECT_FALSE(juggler.containsTweens(indicator->arrow().get()));
}

TEST_F(StagePageIndTest, aNewSelectionEasesTheArrowOverHalfASecondAndTheSameSelectionDoesNothing) {
    // Without a duration the ease takes half a second. The arrow goes from icon 0 at -130 to icon
    // 2 at -26, so its midpoint is -78.
    indicator->setSelected(2);
    EXPECT_NEAR(indicator->arrow()->x(), -130, 1e-9);
    juggler.advanceTime(0.25);
    // easeInOut is half-way at half the time.
    EXPECT_NEAR(indicator->arrow()->x(), -78, 1e-9);
    juggler.advanceTime(0.25);
    EXPECT_NEAR(indicator->arrow()->x(), -26, 1e-9);
    EXPECT_FALSE(juggler.containsTweens(indicator->arrow().get()));

    indicator->setSelected(2);
    EXPECT_FALSE(juggler.containsTweens(indicator->arrow().get()));

    // A selection set at once while the arrow eases wins over that ease.
    indicator->setSelected(4, 1);
    juggler.advanceTime(0.3);
    // The jump comes 0.3 s into a one-second ease. If that ease survived, the next advance would
    // carry the arrow on to icon 4 at 78; it has to stay at -130 + 26 = -104.
    indicator->setSelected(0.5, 0);
    juggler.advanceTime(1);
    EXPECT_NEAR(indicator->arrow()->x(), -104, 1e-9);
}

TEST_F(StagePageIndTest, theSelectionReadsCutTowardZero) {
    const struct {
        double selection;
        int selected;
    } cases[] = {{2.7, 2}, {-0.4, 0}, {-1, -1}, {0.999, 0}, {3, 3}, {-1.5, -1},
                 {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
    // Fractions are dropped, not rounded, so 2.7 reads 2 and -1.5 reads -1. NaN and infinity have
    // no integer value and read as 0.
    for (const auto& c : cases) {
        indicator->setSelected(c.selection, 0);
        EXPECT_EQ(indicator->getSelected(), c.selected) << c.selection;
    }
}

TEST_F(StagePageIndTest, aTouchOnAnOpenIconSelectsItAndALockedIconOnlyReportsItself) {
    putOnStage();
    bool bubbled = false;
    // Listens on the indicator's parent, to show that the change event stays with the indicator.
    stage->addEventListener(StagePageIndEvent::CHANGE, kit::Listener::fromFunction([&](kit::Event&) { bubbled = true; }));

    touchIcon(2, kit::Touch::BEGAN);
    // The selection happens as the finger goes down; ENDED has not been sent yet.
    EXPECT_EQ(heard, std::vector<std::string>{"change 2"});
    EXPECT_EQ(indicator->getSelected(), 2);
    EXPECT_TRUE(juggler.containsTweens(indicator->arrow().get()));
    touchIcon(2, kit::Touch::ENDED);
    juggler.advanceTime(0.5);
    const double arrowAtB = indicator->arrow()->x();
    EXPECT_NEAR(arrowAtB, -26, 1e-9);

    heard.clear();
    touchIcon(4, kit::Touch::BEGAN);
    touchIcon(4, kit::Touch::ENDED);
    // Going down and up on a locked icon gives exactly one event, and neither the selection nor
    // the arrow moves.
    EXPECT_EQ(heard, std::vector<std::string>{"triggered 4"});
    EXPECT_EQ(indicator->getSelected(), 2);
    EXPECT_FALSE(juggler.containsTweens(indicator->arrow().get()));
    EXPECT_EQ(indicator->arrow()->x(), arrowAtB);

    // The title page's icon is a bare image and can be chosen too.
    heard.clear();
    touchIcon(0, kit::Touch::BEGAN);
    EXPECT_EQ(heard, std::vector<std::string>{"change 0"});
    EXPECT_FALSE(bubbled);
}

TEST_F(StagePageIndTest, aChangeHandlerMayDisposeAndDropTheIndicator) {
    putOnStage();
    std::weak_ptr<StagePageInd> watched = indicator;
    // As the menu does on its next refresh: out of the scene, disposed, forgotten.
    indicator->addEventListener(StagePageIndEvent::CHANGE, kit::Listener::fromFunction([this](kit::Event&) {
        indicator->removeFromParent(true);
        indicator.reset();
    }));
    // The centre is worked out beforehand because the handler empties the indicator pointer, which
    // iconCentre() and touchIcon() would then dereference.
    const kit::Point centre = iconCentre(1);
    touches.enqueue(1, kit::Touch::BEGAN, centre.x, centre.y);
    // No owner may remain once the touch has been dispatched. The ENDED that follows belongs to a
    // touch whose target is gone and must still pass without harm.
    EXPECT_TRUE(watched.expired());
    touches.enqueue(1, kit::Touch::ENDED, centre.x, centre.y);
    juggler.advanceTime(1);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(StagePageIndTest, disposeStopsTheArrowAndTakesEveryIconsListenersAway) {
    putOnStage();
    // The ease is cut off 0.1 s into its half second, so the arrow stands between icons and any
    // further movement would show.
    indicator->setSelected(3);
    juggler.advanceTime(0.1);
    const double stopped = indicator->arrow()->x();
    indicator->dispose();
    juggler.advanceTime(1);
    EXPECT_EQ(indicator->arrow()->x(), stopped);
    // The icons stay in the list after dispose(), open and locked alike, so each can be asked for
    // leftover listeners.
    for (const auto& icon : indicator->icons()) EXPECT_FALSE(icon->hasEventListener(kit::TouchEvent::TOUCH));
    heard.clear();
    touchIcon(1, kit::Touch::BEGAN);
    EXPECT_TRUE(heard.empty());
}

// Each icon is a picture of its own; the row costs one draw call, drawn again only when an icon changes, and the
// moving arrow one more.
TEST_F(StagePageIndTest, theRowOfIconsDrawsInOneCallAndTheArrowMovesWithoutRedrawingIt) {
    putOnStage();
    auto screen = kit::RenderTexture::create(640, 960);
    auto drawCalls = [&] {
        painter->resetStatistics();
        screen->clear();
        screen->draw(*stage);
        return painter->statistics().drawCalls;
    };
    // The first drawing also fills the row's cache, so its count is left unchecked.
    drawCalls();
    // The icons' parent must itself be the cached sprite; otherwise the cast gives null and the
    // test stops here.
    const auto row = std::dynamic_pointer_cast<kit::CachedSprite>(indicator->icons()[0]->parent()->shared_from_this());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cacheDraws(), 1);
    EXPECT_EQ(drawCalls(), 2);
    indicator->setSelected(3, 0);
    EXPECT_EQ(drawCalls(), 2);
    EXPECT_EQ(row->cacheDraws(), 1);
    // Every icon is in the picture, the last one included.
    const auto pixels = screen->readPixels();
    for (int k = 0; k < 6; ++k) {
        const kit::Point centre = iconCentre(k);
        EXPECT_NE(pixel(pixels, int(centre.x), int(centre.y)), 0u) << k;
    }
    indicator->icons()[5]->setAlpha(0.5);
    // A changed icon makes the cache stale: six calls redraw the icons into it, one draws the row
    // and one the arrow.
    EXPECT_EQ(drawCalls(), 6 + 1 + 1);
    EXPECT_EQ(row->cacheDraws(), 2);
}

// The classic group with stage B in view, over a dark backdrop, at both phone heights: the fixed item first, then
// the automatic item where the current automatic layout has one.
TEST_F(StagePageIndTest, screenshotsAtBothPhoneHeights) {
    indicator->setSelected(2, 0);
    const struct {
        const char* set;
        std::string_view layout;
        int height;
        double fixedY;
    } screens[] = {{"mid", pelk::Root::LayoutDataAutoMidXML, 960, 874.5},
                   {"tall", pelk::Root::LayoutDataAutoTallXML, 1136, 1029}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.height);
        kit::LogCapture quiet;
        useLayout(screen.set, screen.layout, 640, screen.height);
        auto scene = std::make_shared<kit::Sprite>();
        scene->addChild(indicator);
        indicator->setPosition(320, screen.fixedY);
        indicator->setScale(1.5);
        // The sizer is a shared instance, so the indicator is taken out again before the next
        // height registers it anew.
        pelk::AutoSizer::instance().addElement(indicator, "pageIndicator", true);
        pelk::AutoSizer::instance().removeElement(indicator);
        const auto pixels = pelk::test::saveScreenshot(*scene, 640, screen.height, 0x3A3F4A,
                                                       "pageIndicator_640x" + std::to_string(screen.height));
        // The arrow is drawn under stage B's icon, below the row.
        const kit::Rectangle arrow = indicator->arrow()->getBounds(scene.get());
        EXPECT_NE(pixel(pixels, int(arrow.x + arrow.width / 2), int(arrow.y + arrow.height / 2)), 0xFF3A3F4Au);
        // The scale is read back rather than assumed to be 1.5, since the sizer may have changed
        // it. Icon 2 lies 26 units left of the indicator's origin, which at 1.5 would put the
        // arrow at x = 281.
        EXPECT_NEAR(arrow.x + arrow.width / 2, 320 - 26 * indicator->scaleX(), 1);
        EXPECT_GT(arrow.y, indicator->icons()[2]->getBounds(scene.get()).y);
    }
}

}  // namespace
