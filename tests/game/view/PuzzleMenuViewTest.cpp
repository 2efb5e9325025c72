/*
 * Builds the developer panel on a stage, taps it at fixed coordinates and compares the requests it
 * sends with the expected ones. The fixture listens for each kind of request and writes them as
 * text into one trace, which keeps the order between a request and the close that follows it. The
 * tap positions are worked out from the shipped layouts, so they hold while the panel stands
 * unscaled at the stage's origin; the narrow-screen test multiplies them by the panel's scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/view/DeveloperScreenSupport.h"
#include "game/view/PuzzleMenuView.h"
#include "game/view/PuzzleSaveMenu.h"
#include "game/view/ScreenshotSupport.h"
#include "kit/display/Button.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/render/RenderTexture.h"
#include "kit/ui/List.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/ToggleSwitch.h"
#include "kit/ui/VerticalScrollContainer.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

// Where the shipped "PuzzleMenu" and "PuzzleSaveMenu" put things, with the panel at the stage's origin: the
// column's k-th button (40 high, 8 apart from y 110), a row of the list (24 high from y 130), the close button and
// the save-as box's controls.
constexpr double COLUMN_X = 210;
// Gives the middle of a button, counting k from 0: button 2 starts at 110 + 96 = 206 and is tapped
// at 226.
double columnButtonY(int k) { return 110 + 48 * k + 20; }
constexpr double LIST_X = 500;
// Gives the middle of a row, counting from 0: row 2 is tapped at 130 + 48 + 12 = 190.
double listRowY(int row) { return 130 + 24 * row + 12; }
// Half the button's width of 120 from its left edge at 804.
constexpr double CLOSE_X = 864;
constexpr double CLOSE_Y = 112;
// One height serves both CANCEL_X and SAVE_X, since the two buttons stand side by side.
constexpr double SAVE_Y = 462;
constexpr double CANCEL_X = 377;
constexpr double SAVE_X = 522;
constexpr double NAME_FIELD_X = 500;
constexpr double NAME_FIELD_Y = 435;

// Owns the panel and the trace. The listeners capture the fixture itself, so they write to
// whatever the trace holds at that moment, and a test may clear it between steps.
class PuzzleMenuViewTest : public DeveloperScreenTest {
protected:
    void SetUp() override {
        DeveloperScreenTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so without this check the setup
        // would go on with a stage that may not exist.
        if (HasFatalFailure()) return;
        panel = PuzzleMenuView::create();
        ASSERT_TRUE(panel);
        stage->addChild(panel);
        for (const char* type : {PuzzleMenuVCEvent::GOTO_LEVEL_SELECT, PuzzleMenuVCEvent::RESET_PUZZLE,
                                 PuzzleMenuVCEvent::SET_PUZZLE, PuzzleMenuVCEvent::TOGGLE_EDIT,
                                 PuzzleMenuVCEvent::SET_COL_BLOCK, PuzzleMenuVCEvent::EMPTY_PUZZLE,
                                 PuzzleMenuVCEvent::SAVE_PUZZLE}) {
            // Builds one line per event: the type, the puzzle's name if there is one, then the
            // extra value that belongs to that type. The cast relies on these types being sent as
            // PuzzleMenuVCEvent; the palette event has another class and gets its own listener
            // below.
            panel->addEventListener(type, kit::Listener::fromFunction([this](kit::Event& event) {
                auto& request = static_cast<PuzzleMenuVCEvent&>(event);
                std::string line = event.type();
                if (request.puzzle) line += " " + request.puzzle->name;
                if (event.type() == PuzzleMenuVCEvent::TOGGLE_EDIT) line += request.toggle ? " on" : " off";
                if (event.type() == PuzzleMenuVCEvent::SAVE_PUZZLE) line += " " + request.name;
                trace.push_back(line);
            }));
        }
        panel->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT,
                                kit::Listener::fromFunction([this](kit::Event& event) {
                                    const int colour = static_cast<PuzzlePallettVCEvent&>(event).colour;
                                    trace.push_back(event.type() + " " + std::to_string(colour));
                                }));
        const auto closing = kit::Listener::fromFunction([this](kit::Event& event) { trace.push_back(event.type()); });
        panel->addEventListener(PuzzleMenuView::CLOSE, closing);
    }
    void TearDown() override {
        // The focused field is kept outside the panel, so it is released first, before the panel
        // that holds the field goes away.
        if (auto* input = kit::TextInput::focused()) input->clearFocus();
        panel.reset();
        DeveloperScreenTest::TearDown();
    }
    kit::Point editToggleCentre() const {
        // The switch sits inside a row inside the column, so its place is measured in stage
        // coordinates, the ones tap() uses.
        const auto bounds = panel->editToggle()->getBounds(stage.get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    std::vector<std::string> listTexts() const {
        std::vector<std::string> texts;
        for (const auto& item : panel->levelList1()->items()) texts.push_back(item.text);
        return texts;
    }

    std::shared_ptr<PuzzleMenuView> panel;
    std::vector<std::string> trace;
};

TEST_F(PuzzleMenuViewTest, buildsFromItsLayoutsWithTheSaveBoxHidden) {
    const auto& list = *panel->levelList1();
    EXPECT_EQ(listTexts(), PUZZLE_NAMES);
    EXPECT_DOUBLE_EQ(list.x(), 467);
    EXPECT_DOUBLE_EQ(list.y(), 130);
    EXPECT_DOUBLE_EQ(list.width(), 247);
    EXPECT_DOUBLE_EQ(list.height(), 527);

    const auto& column = *panel->buttonCont();
    EXPECT_DOUBLE_EQ(column.x(), 110);
    EXPECT_DOUBLE_EQ(column.y(), 110);
    EXPECT_DOUBLE_EQ(column.viewWidth(), 200);
    EXPECT_DOUBLE_EQ(column.viewHeight(), 547);
    std::vector<std::string> labels;
    // The column also holds the edit row, which is not a button; the cast leaves it out of the
    // labels.
    for (const auto& child : column.children()) {
        if (auto* button = dynamic_cast<kit::Button*>(child.get())) labels.push_back(button->text());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Level Select", "Rest Puzzle", "Save Puzzle", "New Empty Puzzle",
                                                "Set Colour Zero"}));
    // The edit row comes last, 60 high, its switch clear of its label and inside the column.
    const auto& row = column.getChildAt(column.numChildren() - 1);
    EXPECT_DOUBLE_EQ(row->height(), PuzzleMenuView::EDIT_ROW_HEIGHT);
    EXPECT_EQ(panel->editToggle()->parent(), row.get());
    EXPECT_GE(panel->editToggle()->x(), 60);
    // Measured in the row's own space, where 200 is the width of the column.
    EXPECT_LE(panel->editToggle()->getBounds(row.get()).right(), 200);

    EXPECT_DOUBLE_EQ(panel->closeButton()->x(), 804);
    EXPECT_DOUBLE_EQ(panel->closeButton()->width(), 120);
    EXPECT_EQ(panel->closeButton()->text(), "close");
    EXPECT_DOUBLE_EQ(panel->dataText()->x(), 110);
    EXPECT_DOUBLE_EQ(panel->dataText()->y(), 628);
    EXPECT_FALSE(panel->dataText()->isEditable());
    EXPECT_FALSE(panel->saveMenu()->visible());
    EXPECT_EQ(panel->saveMenu()->saveButton()->text(), "Save");
    EXPECT_EQ(panel->saveMenu()->cancelButton()->text(), "Cancel");

    // The grey panel shows between the column and the list; the save-as box's lighter grey only when shown.
    auto target = kit::RenderTexture::create(1024, 1136, false);
    target->draw(*panel);
    // The point 400,300 lies between the column, which ends at 110 + 200 = 310, and the list,
    // which starts at 467. The second point, at y 105, is just above the column.
    EXPECT_TRUE(kit::testing::isNear(pixel(target->readPixels(), 400, 300), 0xFFDDDDDD));
    EXPECT_TRUE(kit::testing::isNear(pixel(target->readPixels(), 120, 105), 0xFFDDDDDD));
    panel->showSaveMenu();
    // Emptied first, so that the second picture is not drawn over the first.
    target->clear();
    target->draw(*panel);
    EXPECT_TRUE(kit::testing::isNear(pixel(target->readPixels(), 400, 300), 0xFFCCCCCC));
}

// One panel goes through all the cases in order, and state carries over: the switch is on after
// one case and off after the next. The panel keeps answering after it has asked to close, so
// closing is left to whoever listens.
TEST_F(PuzzleMenuViewTest, eachControlSendsItsRequestAndTheOnesThatLeaveAskToClose) {
    struct Case {
        const char* control;
        double x;
        double y;
        // The complete list of lines in their order; an empty one means that the tap must send
        // nothing.
        std::vector<std::string> sent;
    };
    const kit::Point toggle = editToggleCentre();
    const Case cases[] = {
        {"Level Select", COLUMN_X, columnButtonY(0), {"onGotoLevelSelect", "close"}},
        {"Rest Puzzle", COLUMN_X, columnButtonY(1), {"onResetPuzzle", "close"}},
        {"Save Puzzle", COLUMN_X, columnButtonY(2), {}},
        {"New Empty Puzzle", COLUMN_X, columnButtonY(3), {"onEmptyPuzzle"}},
        {"Set Colour Zero", COLUMN_X, columnButtonY(4), {"onPressPallett 0"}},
        {"Edit Mode on", toggle.x, toggle.y, {"onTglEdit on"}},
        {"Edit Mode off", toggle.x, toggle.y, {"onTglEdit off"}},
        {"close", CLOSE_X, CLOSE_Y, {"close"}},
        {"a puzzle", LIST_X, listRowY(2), {"onSetPuzzle SAL1_TwoSides", "close"}},
        // The same choice again, as when the chosen puzzle is the open one.
        {"the same puzzle again", LIST_X, listRowY(2), {"onSetPuzzle SAL1_TwoSides", "close"}},
        {"below the names", LIST_X, listRowY(10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        trace.clear();
        tap(c.x, c.y);
        EXPECT_EQ(trace, c.sent);
    }
    // The third case opened the save box, and the later requests did not close it.
    EXPECT_TRUE(panel->saveMenu()->visible());
}

TEST_F(PuzzleMenuViewTest, onANarrowScreenTheWholePanelShrinksToEndInsideItAndStillWorks) {
    // Set before create(), which works out the scale from this width. The fixture's panel is taken
    // off the stage so that it cannot catch the taps meant for the narrow one.
    Constants::layoutWidth = 640;
    panel->removeFromParent();
    auto narrow = PuzzleMenuView::create();
    ASSERT_TRUE(narrow);
    stage->addChild(narrow);
    // The close button's right edge, 804 + 120, is the panel's.
    const double scale = (640 - PuzzleMenuView::FIT_MARGIN) / (804 + 120);
    EXPECT_NEAR(narrow->scaleX(), scale, 1e-9);
    EXPECT_NEAR(narrow->scaleY(), scale, 1e-9);
    EXPECT_NEAR(narrow->getBounds(stage.get()).right(), 640 - PuzzleMenuView::FIT_MARGIN, 1e-9);
    // Children keep their layout places; the close button and a list row answer where they now show.
    EXPECT_DOUBLE_EQ(narrow->closeButton()->x(), 804);
    std::vector<std::string> sent;
    for (const char* type : {PuzzleMenuView::CLOSE, PuzzleMenuVCEvent::SET_PUZZLE}) {
        narrow->addEventListener(type, kit::Listener::fromFunction([&sent](kit::Event& event) {
            sent.push_back(event.type());
        }));
    }
    // The panel shrinks towards the stage's origin, so a layout position multiplied by the scale
    // is where the control now shows.
    tap(CLOSE_X * scale, CLOSE_Y * scale);
    tap(LIST_X * scale, listRowY(1) * scale);
    EXPECT_EQ(sent, (std::vector<std::string>{"close", "onSetPuzzle", "close"}));
    narrow->dispose();
}

TEST_F(PuzzleMenuViewTest, saveBoxSendsTheTypedNameAndTheListThenHoldsIt) {
    auto open = makePuzzle("beta", 3);
    panel->setCurrentPuzzle(open);
    EXPECT_EQ(panel->dataText()->text(), open->getGridData());
    EXPECT_EQ(panel->saveMenu()->puzzleName(), "beta");

    // Cancel closes the box and sends nothing.
    tap(COLUMN_X, columnButtonY(2));
    // That nothing was sent here is proved further down, where the trace holds a single line for
    // the whole test.
    tap(CANCEL_X, SAVE_Y);
    EXPECT_FALSE(panel->saveMenu()->visible());

    // As the grid controller does, the save registers the grid under the name while the request is sent.
    const std::string name = "Tom & \"Jerry\" <3";
    panel->addEventListener(PuzzleMenuVCEvent::SAVE_PUZZLE, kit::Listener::fromFunction([&](kit::Event& event) {
        const auto& request = static_cast<PuzzleMenuVCEvent&>(event);
        assets->addPuzzle(request.name, makePuzzle(request.name, 4));
    }));
    tap(COLUMN_X, columnButtonY(2));
    EXPECT_TRUE(panel->saveMenu()->visible());
    tap(NAME_FIELD_X, NAME_FIELD_Y);
    // Asserted because the keys below go to the focused field; without focus the typing would be
    // lost.
    ASSERT_TRUE(panel->saveMenu()->nameField()->hasFocus());
    // Four steps back remove the four letters of "beta", which the box took over from the current
    // puzzle.
    for (int i = 0; i < 4; ++i) kit::TextInput::deliverKey(kit::KeyboardEvent::BACKSPACE);
    kit::TextInput::deliverText(name);
    tap(SAVE_X, SAVE_Y);

    EXPECT_EQ(trace, std::vector<std::string>{"onSavePuz " + name});
    EXPECT_FALSE(panel->saveMenu()->visible());
    // The list is read again after the request has been sent, so it already holds the puzzle the
    // listener added. The order is by character code, which puts capitals before small letters:
    // "Tom" comes before "beta".
    EXPECT_EQ(listTexts(), (std::vector<std::string>{"!NewLevel", "A 5c rib v 1", "SAL1_TwoSides", name, "beta"}));
}

TEST_F(PuzzleMenuViewTest, withoutEitherLayoutThePanelIsNotBuiltAndTheLogSaysSo) {
    // A removed layout stays removed, so the order matters: the first round lacks only the save
    // box's layout, and that alone is enough to stop the panel.
    for (const char* layout : {"PuzzleSaveMenu", "PuzzleMenu"}) {
        SCOPED_TRACE(layout);
        assets->removeLayout(layout);
        kit::LogCapture log;
        EXPECT_FALSE(PuzzleMenuView::create());
        EXPECT_TRUE(
            log.contains(std::string("Developer layout missing: ") + layout + "; not built: the developer panel"));
    }
}

TEST_F(PuzzleMenuViewTest, aPanelDroppedByItsOwnRequestAsksNothingMore) {
    // Runs while the panel is still sending its request. "Level Select" normally sends close next,
    // as the table of controls shows, but a panel disposed in between must stop there. The
    // fixture's own listener was added earlier and has already written the request.
    panel->addEventListener(PuzzleMenuVCEvent::GOTO_LEVEL_SELECT, kit::Listener::fromFunction([this](kit::Event&) {
        panel->removeFromParent();
        panel->dispose();
        panel.reset();
    }));
    tap(COLUMN_X, columnButtonY(0));
    EXPECT_EQ(trace, std::vector<std::string>{"onGotoLevelSelect"});
}

// The panel with a puzzle's colours in its field, then with the save box over it holding the puzzle's name, as
// their references show them.
TEST_F(PuzzleMenuViewTest, picturesOfThePanelAndItsSaveBoxMatchTheirReferences) {
    // Fills the colour field and also the name in the save box, so both pictures depend on this
    // call.
    panel->setCurrentPuzzle(assets->getPuzzle("SAL1_TwoSides"));
    expectLikeReference(saveScreenshot(*panel, 1024, 768, 0x404040, "developer_panel"),
                        viewReference("developer_panel"));
    // Comes after the first picture because the box then stays open over the panel.
    panel->showSaveMenu();
    expectLikeReference(saveScreenshot(*panel, 1024, 768, 0x404040, "developer_panel_save"),
                        viewReference("developer_panel_save"));
}

}  // namespace
}  // namespace pelk::test
