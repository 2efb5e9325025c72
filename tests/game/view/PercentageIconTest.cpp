/*
 * Checks a progress icon whose inner circle scales with a fraction and whose text shows that
 * fraction as a percentage. The value tests set numbers directly or take them from an empty
 * progress store, and the layout tests make an automatic layout current first, because the icon's
 * font sizes follow the stage height at construction. The last test draws the icon into pictures
 * at two screen heights and compares pixels inside and outside the grown circle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuWidgetTestSupport.h"
#include "ScreenshotSupport.h"
#include "game/data/PuzzleLister.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/view/AutoSizer.h"
#include "game/view/PercentageIcon.h"
#include "kit/display/Image.h"
#include "kit/display/Sprite.h"
#include "kit/text/TextField.h"
#include "kit/util/Log.h"

namespace {

using pelk::PercentageIcon;

class PercentageIconTest : public pelk::test::MenuWidgetTest {
protected:
    PercentageIconTest() : MenuWidgetTest({"completeCircleBG", "completeCircle"}) {}

    // The fonts are registered after the base has set up and before a test builds an icon with
    // text in it.
    void SetUp() override {
        MenuWidgetTest::SetUp();
        pelk::Root::registerFonts();
    }
    // The stage list, completion data and game state outlive a test, so they are emptied here,
    // before the base drops the assets they were loaded with.
    void TearDown() override {
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::completionData = nullptr;
        pelk::GameState::resetInstance();
        MenuWidgetTest::TearDown();
    }

    // The caption is the fourth child, after the background, the scaler and the percent text. The
    // cast to a reference throws if that order changes, so a test fails at once.
    static kit::TextField& label(const PercentageIcon& icon) {
        return dynamic_cast<kit::TextField&>(*icon.getChildAt(3));
    }
};

TEST_F(PercentageIconTest, showsTheFlooredWholePercentAndGrowsItsCircleWithTheClampedValue) {
    PercentageIcon icon;
    EXPECT_EQ(icon.textPercent()->text(), "0%");
    const struct {
        double value;
        const char* text;
        double scale;
    } cases[] = {
        {0.999, "99%", 0.999}, {1, "100%", 1}, {1.3, "100%", 1}, {-0.2, "0%", 0}, {0.5, "50%", 0.5},
        // 0.29 × 100 and 0.57 × 100 come out just below 29 and 57.
        {0.29, "28%", 0.29},   {0.57, "56%", 0.57}, {0, "0%", 0},
    };
    for (const auto& c : cases) {
        // The value is clamped to 0 to 1 before use, and the text is rounded down: 1.3 gives 100%
        // at scale 1, -0.2 gives 0% at scale 0, and 0.999 stays at 99% although the circle is
        // almost full.
        icon.setPercentage(c.value);
        EXPECT_EQ(icon.textPercent()->text(), c.text) << c.value;
        EXPECT_EQ(icon.scaler()->scaleX(), c.scale) << c.value;
        EXPECT_EQ(icon.scaler()->scaleY(), c.scale) << c.value;
    }
}

TEST_F(PercentageIconTest, aPlayerWithNoResultsSeesNoCircleAndZeroPercent) {
    // The shipped stages and completion list, and a progress store with nothing in it.
    kit::LogCapture quiet;
    assets->enqueue(pelk::VandrelAssetManager::Asset(std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "puzzles"));
    assets->loadQueue();
    // Loading this folder takes more turns than the textures may, hence the higher limit. The
    // clock moves on by one each turn so that delayed calls fall due.
    for (int turn = 0; turn < 100000 && loop.hasPending(); ++turn) {
        now += 1;
        loop.runDue();
    }
    ASSERT_TRUE(pelk::GameState::completionData);
    // Starts the progress afresh once the completion list is loaded, so the percentage is worked
    // out from real stages and no results.
    pelk::GameState::resetInstance();
    auto& progress = pelk::GameState::instance();
    progress.calcPercentComplete();
    PercentageIcon icon;
    // Sets a visible value first, because a new icon already reads 0% and the check would pass
    // even if the second call did nothing.
    icon.setPercentage(0.7);
    icon.setPercentage(progress.percentageComplete);
    EXPECT_EQ(icon.textPercent()->text(), "0%");
    EXPECT_EQ(icon.scaler()->scaleX(), 0);
}

TEST_F(PercentageIconTest, textsAreLaidOutAtScreenSizeAndMeasureTheirBoxInTheIconsUnits) {
    kit::LogCapture quiet;
    useLayout("mid", pelk::Root::LayoutDataAutoMidXML, 640, 960);
    // For a height of 960 this is 0.48 × 1.8 + 0.4 = 1.264, so the percent text is 26 × 0.5 ×
    // 1.264 = 16.432 high and the caption, at nine tenths of that, 14.7888.
    const double titleScale = 960.0 / 2000 * 1.8 + 0.4;
    // The phone sets' size, below the usual 30 so that "complete" stays inside the circle.
    constexpr double SHIPPED_FONT_SIZE = 26;
    // Counted before the icon exists, so that the comparison at the end shows whether building it
    // left an entry behind.
    const std::size_t entries = pelk::AutoSizer::instance().entryCount();
    PercentageIcon icon;
    ASSERT_EQ(icon.numChildren(), 4);
    EXPECT_EQ(dynamic_cast<kit::Image&>(*icon.getChildAt(0)).texture(), assets->getTexture("completeCircleBG"));
    EXPECT_EQ(icon.getChildAt(1), icon.scaler());
    EXPECT_EQ(icon.getChildAt(2), icon.textPercent());
    EXPECT_EQ(label(icon).text(), "complete");

    const struct {
        kit::TextField* field;
        double fontSize;
        double y;
    } texts[] = {{icon.textPercent().get(), SHIPPED_FONT_SIZE * 0.5 * titleScale, -35},
                 {&label(icon), SHIPPED_FONT_SIZE * 0.9 * 0.5 * titleScale, -10}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.field->text());
        EXPECT_NEAR(text.field->fontSize(), text.fontSize, 1e-9);
        EXPECT_EQ(text.field->colour(), 0xFFFFFFu);
        EXPECT_EQ(text.field->fontName(), pelk::Root::uiFont);
        // Measured in the icon's own units, so the box stays 120 by 40 and centred across the
        // origin, from -60 to 60, whatever size the font has on screen.
        const kit::Rectangle box = text.field->getBounds(&icon);
        EXPECT_NEAR(box.x, -60, 1e-9);
        EXPECT_NEAR(box.width, 120, 1e-9);
        EXPECT_NEAR(box.height, 40, 1e-9);
        EXPECT_NEAR(box.y, text.y, 1e-9);
    }
    // The circles are centred on the origin.
    const kit::Rectangle circle = icon.scaler()->getBounds(&icon);
    EXPECT_NEAR(circle.x + circle.width / 2, 0, 1e-9);
    EXPECT_NEAR(circle.y + circle.height / 2, 0, 1e-9);
    // Applied once: the record is not followed.
    EXPECT_EQ(pelk::AutoSizer::instance().entryCount(), entries);
}

TEST_F(PercentageIconTest, screenshotsAtBothPhoneHeights) {
    const struct {
        const char* set;
        std::string_view layout;
        int height;
    } screens[] = {{"mid", pelk::Root::LayoutDataAutoMidXML, 960}, {"tall", pelk::Root::LayoutDataAutoTallXML, 1136}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.height);
        kit::LogCapture quiet;
        useLayout(screen.set, screen.layout, 640, screen.height);
        auto scene = std::make_shared<kit::Sprite>();
        auto icon = std::make_shared<PercentageIcon>();
        icon->setPercentage(0.42);
        scene->addChild(icon);
        // Where the title page's automatic item "percentageIcon" puts it.
        pelk::AutoSizer::instance().addElement(icon, "percentageIcon", true);
        // The position has been applied by now; taking the icon out again keeps the shared sizer
        // from holding on to it after the loop pass.
        pelk::AutoSizer::instance().removeElement(icon);
        EXPECT_EQ(icon->x(), 320);
        const auto pixels = pelk::test::saveScreenshot(*scene, 640, screen.height, 0x3A3F4A,
                                                       "percentageIcon_640x" + std::to_string(screen.height));
        // The grown circle shows below the words, the fixed circle alone near the rim.
        const double radius = 60 * icon->scaleX();
        EXPECT_NE(pixel(pixels, 320, int(icon->y() + 0.35 * radius)), pixel(pixels, 320, int(icon->y() + 0.9 * radius)));
    }
}

}  // namespace
