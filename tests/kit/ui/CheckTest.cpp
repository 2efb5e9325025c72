/*
 * Drives a check box with simulated touches and mouse moves, and verifies its selection, its
 * change events and the look it shows. The first fixture uses four blank textures that are told
 * apart by pointer or skin name, so it never looks at pixels. The second applies the desktop theme
 * and renders the box into a texture to compare real colours. In both, the box has to be on the
 * test stage before input can reach it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestStage.h"
#include "kit/display/Image.h"
#include "kit/input/Touch.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/ui/Check.h"
#include "kit/ui/DesktopTheme.h"

namespace {

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        check = std::make_shared<kit::Check>(up, down, hover, selected);
        check->setPosition(100, 100);
        ui.stage->addChild(check);
        // Registered before any handler a test adds, so the count also rises for a change whose
        // later handler destroys the box.
        check->addEventListener(kit::Event::CHANGE, kit::Listener::fromFunction([this](kit::Event&) { ++changes; }));
    }
    std::shared_ptr<kit::Texture> up = kit::Texture::empty(40, 40);
    std::shared_ptr<kit::Texture> down = kit::Texture::empty(40, 40);
    std::shared_ptr<kit::Texture> hover = kit::Texture::empty(40, 40);
    std::shared_ptr<kit::Texture> selected = kit::Texture::empty(40, 40);
    kittest::UiTestStage ui;
    std::shared_ptr<kit::Check> check;
    int changes = 0;
};

TEST_F(CheckTest, aTouchThatBeganOnItTogglesItWhereverItEnds) {
    // The box covers 100 to 140 on both axes. Pressing inside it changes the look at once, but the
    // selection waits for the end of the touch.
    ui.touches.enqueue(1, kit::Touch::BEGAN, 110, 110);
    EXPECT_STREQ(check->skinName(), "down");
    EXPECT_EQ(changes, 0);
    ui.touches.enqueue(1, kit::Touch::MOVED, 400, 400);
    ui.touches.enqueue(1, kit::Touch::ENDED, 400, 400);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(changes, 1);
    EXPECT_STREQ(check->skinName(), "selected");

    ui.tap(120, 120);
    EXPECT_FALSE(check->isSelected());
    EXPECT_EQ(changes, 2);
    // A touch that began elsewhere does nothing.
    ui.touches.enqueue(1, kit::Touch::BEGAN, 300, 300);
    ui.touches.enqueue(1, kit::Touch::MOVED, 110, 110);
    ui.touches.enqueue(1, kit::Touch::ENDED, 110, 110);
    EXPECT_EQ(changes, 2);
}

TEST_F(CheckTest, skinsFollowHoverAndSelectionAndChangeComesOnlyOnChange) {
    ui.touches.mouseMoved(110, 110);
    EXPECT_STREQ(check->skinName(), "hover");
    ui.touches.mouseMoved(400, 400);
    EXPECT_STREQ(check->skinName(), "up");
    check->setSelected(true);
    // Repeats the current value, so it must not raise a second change event.
    check->setSelected(true);
    EXPECT_EQ(changes, 1);
    EXPECT_STREQ(check->skinName(), "selected");
    check->setEnabled(false);
    // A disabled box ignores the tap: it stays ticked and the count stays at 1.
    ui.tap(110, 110);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(changes, 1);
}

TEST_F(CheckTest, aTickedBoxHasPressedAndHoveredLooksOfItsOwn) {
    // Reads the texture actually displayed, because the skin name alone does not tell which
    // texture stands in for a missing one. The cast is unchecked and relies on the first child
    // being an Image.
    auto shown = [this] { return std::static_pointer_cast<kit::Image>(check->getChildAt(0))->texture(); };
    check->setSelected(true);
    // Without looks of its own a ticked box borrows the down look while pressed and keeps its ticked one on hover.
    ui.touches.enqueue(1, kit::Touch::BEGAN, 110, 110);
    EXPECT_STREQ(check->skinName(), "selectedDown");
    EXPECT_EQ(shown(), down);
    ui.touches.enqueue(1, kit::Touch::ENDED, 110, 110);
    // The touch that just ended unticked the box, so it has to be ticked again for the hover case.
    check->setSelected(true);
    ui.touches.mouseMoved(110, 110);
    EXPECT_STREQ(check->skinName(), "selectedHover");
    EXPECT_EQ(shown(), selected);

    auto selectedDown = kit::Texture::empty(40, 40);
    auto selectedHover = kit::Texture::empty(40, 40);
    check->setSelectedDownSkin(selectedDown);
    check->setSelectedHoverSkin(selectedHover);
    // The mouse is still over the box, so a newly set hover skin has to show at once, without
    // another mouse move.
    EXPECT_EQ(shown(), selectedHover);
    ui.touches.mouseMoved(400, 400);
    EXPECT_EQ(shown(), selected);
    ui.touches.enqueue(2, kit::Touch::BEGAN, 110, 110);
    EXPECT_EQ(shown(), selectedDown);
    // Ending the touch unticks the box, and the mouse was moved away earlier, so the plain up look
    // returns rather than a hover one.
    ui.touches.enqueue(2, kit::Touch::ENDED, 110, 110);
    EXPECT_FALSE(check->isSelected());
    EXPECT_EQ(shown(), up);
    // An unticked box pressed still shows the plain down look.
    ui.touches.enqueue(3, kit::Touch::BEGAN, 110, 110);
    EXPECT_EQ(shown(), down);
}

TEST_F(CheckTest, checkDestroyedByItsChangeHandlerIsSafe) {
    check->addEventListener(kit::Event::CHANGE, kit::Listener::fromFunction([this](kit::Event&) {
        // The stage and the fixture each hold a shared pointer to the box, so both must let go for
        // it to be destroyed while its own change event is being handled.
        check->removeFromParent(true);
        check.reset();
    }));
    ui.tap(110, 110);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(check);
}

}  // namespace

namespace {

class ThemeCheckTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        kit::testing::GlTest::SetUp();
        kit::DesktopTheme::apply();
    }
    // The check drawn alone, at its place, into a target as large as the stage.
    std::uint32_t centrePixel(kit::Check& box) {
        auto target = kit::RenderTexture::create(200, 200, false);
        target->draw(box);
        // The null target space gives bounds that include the box's position and scale. For a 14
        // unit box scaled by 2 at (20, 30), the centre is 20 + 14 = 34 and 30 + 14 = 44, the same
        // point the test taps.
        const auto bounds = box.getBounds(nullptr);
        return pixel(target->readPixels(), static_cast<int>(bounds.x + bounds.width / 2),
                     static_cast<int>(bounds.y + bounds.height / 2));
    }
    kittest::UiTestStage ui;
};

TEST_F(ThemeCheckTest, themeCheckBoxShowsItsTickAndTogglesOnATap) {
    auto box = kit::DesktopTheme::makeCheck(14);
    box->setPosition(20, 30);
    box->setScale(2);
    ui.stage->addChild(box);
    EXPECT_DOUBLE_EQ(box->width(), 28);
    int changes = 0;
    box->addEventListener(kit::Event::CHANGE, kit::Listener::fromFunction([&](kit::Event&) { ++changes; }));
    const auto& look = kit::DesktopTheme::style();

    // The OR adds full alpha to the theme's colour so that it can be compared with a pixel read
    // back from the target.
    EXPECT_TRUE(kit::testing::isNear(centrePixel(*box), 0xFF000000u | look.backgroundColour));
    ui.tap(34, 44);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(kit::testing::isNear(centrePixel(*box), 0xFF000000u | look.accentColour));
    // The border stays the border's colour either way.
    auto target = kit::RenderTexture::create(200, 200, false);
    target->draw(*box);
    // Column 20 is the left edge of the box and row 44 its middle, so this pixel lies on the
    // border and away from the corners.
    EXPECT_TRUE(kit::testing::isNear(pixel(target->readPixels(), 20, 44), 0xFF000000u | look.borderColour));
    ui.tap(34, 44);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(changes, 2);
}

}  // namespace
