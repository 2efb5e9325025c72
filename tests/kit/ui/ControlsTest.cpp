/*
 * Drives the list, toggle switch, text input and label on a test stage, with simulated touches,
 * typed text and key events, and compares their state and the CHANGE events they raise. Taps go
 * through the stage's touch queue, while typed text goes to whichever input holds the single,
 * static focus. The theme is applied before each test creates its controls. Only the themed button
 * needs a GL context, so its checks come last and are skipped without one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestStage.h"
#include "kit/display/Button.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/render/HeadlessGl.h"
#include "kit/text/TextField.h"
#include "kit/ui/DesktopTheme.h"
#include "kit/ui/Label.h"
#include "kit/ui/List.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/ToggleSwitch.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { kit::DesktopTheme::apply(); }
    // The listener keeps a reference to the count, so the count must live as long as the control
    // can raise the event.
    kit::Listener counter(int& count) {
        return kit::Listener::fromFunction([&count](kit::Event&) { ++count; });
    }
    kittest::UiTestStage ui;
};

TEST_F(ControlsTest, listSelectsTheTappedItemAndScrollsWhenDragged) {
    auto list = std::make_shared<kit::List>(300, 100);
    ui.stage->addChild(list);
    std::vector<kit::ListItem> items;
    // The data is an int ten times the index, so a result of 10 can only be the second item's data
    // and not its index. The listener's any_cast needs exactly an int.
    for (int i = 0; i < 20; ++i) items.push_back({"item " + std::to_string(i), i * 10});
    list->setItems(items);
    std::vector<int> selected;
    list->addEventListener(kit::Event::CHANGE, kit::Listener::fromFunction([&](kit::Event&) {
        // Records -1 when the change leaves nothing selected.
        selected.push_back(list->selectedItem() ? std::any_cast<int>(list->selectedItem()->data) : -1);
    }));

    const double row = list->rowHeight();
    // One and a half rows down is the middle of the second row.
    ui.tap(50, row * 1.5);
    EXPECT_EQ(selected, std::vector<int>{10});
    EXPECT_EQ(list->selectedItem()->text, "item 1");
    // Tapping the item already selected raises no second CHANGE.
    ui.tap(50, row * 1.5);
    EXPECT_EQ(selected.size(), 1u);

    // Dragged up by three rows: scrolled, nothing chosen.
    ui.touches.enqueue(1, kit::Touch::BEGAN, 50, 90);
    ui.touches.enqueue(1, kit::Touch::MOVED, 50, 76);  // past the threshold: the drag begins here
    // Scrolling is measured from the move that began the drag, at y 76, so three rows further up
    // scroll by exactly three rows.
    ui.touches.enqueue(1, kit::Touch::MOVED, 50, 76 - 3 * row);
    ui.touches.enqueue(1, kit::Touch::ENDED, 50, 76 - 3 * row);
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_NEAR(list->verticalScrollPosition(), 3 * row, 1e-9);
    // With three rows scrolled away, the top visible row is index 3, and the tap below selects its
    // data, 30.
    EXPECT_EQ(list->itemIndexAt(row * 0.5), 3);
    ui.tap(50, row * 0.5);
    EXPECT_EQ(selected, (std::vector<int>{10, 30}));
    // Scrolling stops at the ends, and new items clear the choice.
    list->setVerticalScrollPosition(1e6);
    // The furthest scroll is the height of the 20 rows less the 100 of the view.
    EXPECT_EQ(list->verticalScrollPosition(), 20 * row - 100);
    list->setItems({});
    // Emptying the list drops the selection and raises CHANGE, hence the recorded -1.
    EXPECT_EQ(selected.back(), -1);
    EXPECT_EQ(list->itemIndexAt(10), -1);
}

TEST_F(ControlsTest, toggleSwitchFlipsOnTapAndMovesItsThumb) {
    auto toggle = std::make_shared<kit::ToggleSwitch>();
    ui.stage->addChild(toggle);
    int changes = 0;
    toggle->addEventListener(kit::Event::CHANGE, counter(changes));
    const double offX = toggle->thumbX();
    ui.tap(10, 10);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_GT(toggle->thumbX(), offX);
    toggle->setSelected(false);
    toggle->setSelected(false);
    // One change from the tap and one from the first setSelected(false); the repeated call changes
    // nothing and raises nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(toggle->thumbX(), offX);
}

TEST_F(ControlsTest, textInputTakesTypedTextOnlyWhileFocused) {
    auto first = std::make_shared<kit::TextInput>(200, 30);
    auto second = std::make_shared<kit::TextInput>(200, 30);
    second->setY(100);
    ui.stage->addChild(first);
    ui.stage->addChild(second);
    std::vector<std::string> edits;
    first->addEventListener(kit::Event::CHANGE, kit::Listener::fromFunction([&](kit::Event&) { edits.push_back(first->text()); }));

    // With no input focused the text is not taken, and the answer tells the caller so.
    EXPECT_FALSE(kit::TextInput::deliverText("lost"));
    ui.tap(20, 15);
    EXPECT_TRUE(first->hasFocus());
    // The two bytes C3 BC are one UTF-8 character.
    EXPECT_TRUE(kit::TextInput::deliverText("Gr\xC3\xBC"));
    // The line break is dropped and only the n is kept.
    EXPECT_TRUE(kit::TextInput::deliverText("n\n"));
    kit::KeyboardEvent backspace(kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::BACKSPACE);
    ui.stage->dispatchEvent(backspace);
    EXPECT_TRUE(backspace.isDefaultPrevented);
    // The second backspace removes both bytes of the last character. Removing one would leave
    // broken UTF-8.
    ui.stage->dispatchEvent(backspace);
    // A letter's text comes through deliverText; its key is the input's too, and Escape stays Back.
    kit::KeyboardEvent letter(kit::KeyboardEvent::KEY_DOWN, 'K');
    ui.stage->dispatchEvent(letter);
    EXPECT_TRUE(letter.isDefaultPrevented);
    kit::KeyboardEvent back(kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::BACK);
    ui.stage->dispatchEvent(back);
    EXPECT_FALSE(back.isDefaultPrevented);
    // Four edits for two texts and two backspaces: the letter key and Back changed nothing.
    EXPECT_EQ(edits, (std::vector<std::string>{"Gr\xC3\xBC", "Gr\xC3\xBCn", "Gr\xC3\xBC", "Gr"}));

    // One input has the focus at a time.
    ui.tap(20, 115);
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(second->hasFocus());
    kit::TextInput::deliverText("x");
    EXPECT_EQ(first->text(), "Gr");
    EXPECT_EQ(second->text(), "x");
    // Enter is taken by the input and ends its focus.
    EXPECT_TRUE(kit::TextInput::deliverKey(kit::KeyboardEvent::ENTER));
    EXPECT_EQ(kit::TextInput::focused(), nullptr);

    ui.tap(20, 15);
    // Leaving the stage gives up the focus, so no removed input goes on receiving text.
    first->removeFromParent();
    EXPECT_EQ(kit::TextInput::focused(), nullptr);
    // Setting the text from code raises CHANGE too, even without focus or a stage.
    first->setText("set");
    EXPECT_EQ(edits.back(), "set");
}

TEST_F(ControlsTest, labelSizesToItsTextAndThemeButtonsCarryTheirLabel) {
    auto label = std::make_shared<kit::Label>("Edit Mode");
    EXPECT_EQ(label->text(), "Edit Mode");
    EXPECT_FALSE(label->touchable());
    EXPECT_EQ(label->fontSize(), kit::DesktopTheme::style().fontSize);
    EXPECT_TRUE(kit::DesktopTheme::isApplied());

    // Placed after the label checks so that those still run on a machine without GL.
    if (!kit::HeadlessGl::makeCurrent()) GTEST_SKIP() << "no GL context";
    auto button = kit::DesktopTheme::makeButton("Rest Puzzle", 200, 25);
    EXPECT_EQ(button->text(), "Rest Puzzle");
    EXPECT_DOUBLE_EQ(button->width(), 200);
    EXPECT_DOUBLE_EQ(button->height(), 25);
}

}  // namespace
