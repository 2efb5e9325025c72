#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestStage.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/render/Texture.h"
#include "kit/ui/Check.h"
#include "kit/ui/DragGesture.h"
#include "kit/ui/VerticalScrollContainer.h"

namespace {

using kit::VerticalScrollContainer;

// A column 200 x 300 at (100, 50) holding five buttons 200 x 80, 10 apart: 440 of content, 140 to scroll.
class VerticalScrollContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        column = std::make_shared<VerticalScrollContainer>(200, 300, 10);
        column->setPosition(100, 50);
        ui.stage->addChild(column);
        for (int i = 0; i < 5; ++i) {
            auto button = std::make_shared<kit::Button>(kit::Texture::empty(200, 80));
            button->addEventListener(kit::Event::TRIGGERED,
                                     kit::Listener::fromFunction([this, i](kit::Event&) { triggered.push_back(i); }));
            column->addChild(button);
            buttons.push_back(button);
        }
    }

    kittest::UiTestStage ui;
    std::shared_ptr<VerticalScrollContainer> column;
    std::vector<std::shared_ptr<kit::Button>> buttons;
    std::vector<int> triggered;
};

TEST_F(VerticalScrollContainerTest, stacksControlsOfAnyHeightInChildOrder) {
    auto tall = std::make_shared<kit::Quad>(50, 120);
    column->addChildAt(tall, 1);
    EXPECT_DOUBLE_EQ(column->contentHeight(), 5 * 80 + 120 + 5 * 10);
    EXPECT_DOUBLE_EQ(column->maxVerticalScrollPosition(), 570 - 300);
    // Placed as soon as it is added.
    EXPECT_DOUBLE_EQ(buttons[0]->y(), 0);
    EXPECT_DOUBLE_EQ(tall->y(), 90);
    EXPECT_DOUBLE_EQ(buttons[1]->y(), 220);
    EXPECT_DOUBLE_EQ(buttons[4]->y(), 490);
    // A control whose size changes takes its new room by the next touch or draw.
    tall->setHeight(20);
    ui.tap(150, 60);
    EXPECT_DOUBLE_EQ(buttons[1]->y(), 120);
    // The column measures as its viewport, whatever it holds.
    EXPECT_DOUBLE_EQ(column->height(), 300);
}

TEST_F(VerticalScrollContainerTest, tapsReachTheControlUnderThemAndTheGapsBelongToTheColumn) {
    ui.tap(150, 50 + 90 + 40);
    ui.tap(150, 50 + 85);
    EXPECT_EQ(triggered, std::vector<int>{1});
    // The fourth button shows only its top 30 units; below the viewport nothing of it can be touched.
    ui.tap(150, 50 + 290);
    ui.tap(150, 50 + 320);
    EXPECT_EQ(triggered, (std::vector<int>{1, 3}));
}

TEST_F(VerticalScrollContainerTest, dragScrollsWithinItsRangeAndCancelsThePressItBeganOn) {
    auto check = std::make_shared<kit::Check>(kit::Texture::empty(40, 40));
    column->addChild(check);
    int scrolls = 0;
    column->addEventListener(VerticalScrollContainer::SCROLL,
                             kit::Listener::fromFunction([&](kit::Event&) { ++scrolls; }));

    // Up by 60 past the crossing move: the content follows the finger from the threshold's edge.
    ui.touches.enqueue(1, kit::Touch::BEGAN, 150, 250);
    ui.touches.enqueue(1, kit::Touch::MOVED, 150, 250 - 14);
    EXPECT_TRUE(column->isDragging());
    ui.touches.enqueue(1, kit::Touch::MOVED, 150, 250 - 14 - 60);
    ui.touches.enqueue(1, kit::Touch::ENDED, 150, 250 - 14 - 60);
    EXPECT_NEAR(column->verticalScrollPosition(), 14 + 60 - kit::DragGesture::MINIMUM_DISTANCE, 1e-9);
    EXPECT_TRUE(triggered.empty());
    EXPECT_FALSE(buttons[2]->isPressed());
    EXPECT_GT(scrolls, 0);
    EXPECT_FALSE(column->isDragging());

    // Far past either end it stops at the end; the check box at the bottom is neither toggled nor left pressed.
    const double max = column->maxVerticalScrollPosition();
    EXPECT_DOUBLE_EQ(max, 440 + 10 + 40 - 300);
    ui.drag(150, 300, 150, 0, 6, 0.02);
    EXPECT_DOUBLE_EQ(column->verticalScrollPosition(), max);
    ui.drag(150, 320, 150, 340, 2, 0.02);
    EXPECT_FALSE(check->isSelected());
    EXPECT_STREQ(check->skinName(), "up");
    ui.drag(150, 60, 150, 900, 6, 0.02);
    EXPECT_DOUBLE_EQ(column->verticalScrollPosition(), 0);

    // A short wobble stays a tap.
    ui.touches.enqueue(1, kit::Touch::BEGAN, 150, 100);
    ui.touches.enqueue(1, kit::Touch::MOVED, 150, 110);
    ui.touches.enqueue(1, kit::Touch::ENDED, 150, 110);
    EXPECT_EQ(triggered, std::vector<int>{0});
    EXPECT_DOUBLE_EQ(column->verticalScrollPosition(), 0);
}

TEST_F(VerticalScrollContainerTest, contentThatShrinksPullsTheScrollBack) {
    column->setVerticalScrollPosition(1000);
    EXPECT_DOUBLE_EQ(column->verticalScrollPosition(), 140);
    column->removeChildren(3);
    ui.tap(150, 60);
    EXPECT_DOUBLE_EQ(column->verticalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(buttons[0]->y(), 0);
}

TEST_F(VerticalScrollContainerTest, controlThatDropsTheColumnFromItsHandlerIsSafe) {
    buttons[0]->addEventListener(kit::Event::TRIGGERED, kit::Listener::fromFunction([this](kit::Event&) {
        column->removeFromParent();
        column.reset();
        buttons.clear();
    }));
    ui.tap(150, 60);
    EXPECT_EQ(triggered, std::vector<int>{0});
    EXPECT_EQ(ui.stage->numChildren(), 0);
}

}  // namespace
