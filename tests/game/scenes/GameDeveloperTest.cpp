#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ShippedSceneSupport.h"
#include "game/controllers/PuzzleMenuController.h"
#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/model/GridPuzzleModel.h"
#include "game/utils/PuzzleSaver.h"
#include "game/view/PuzzleMenuView.h"
#include "game/view/PuzzleSaveMenu.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/render/RenderTexture.h"
#include "kit/ui/List.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/ToggleSwitch.h"
#include "kit/ui/VerticalScrollContainer.h"

namespace pelk::test {
namespace {

// A shipped puzzle of stage B (gold 4) and a spare one that names its own theme, theme5Col, outside every stage.
constexpr const char* PUZZLE = "SBL3_Diag";
constexpr const char* SPARE = "A 5c rib h 1";
// A cell whose place on the mid screen lies clear of the debug menu and the panel: column 1, near the bottom.
constexpr int PAINT_X = 1;
constexpr int PAINT_Y = 5;
constexpr int PAINT_CELL = PAINT_Y * 16 + PAINT_X;

// The puzzle scene in developer mode on the mid phone, driven through its debug menu and its developer panel by
// touches on the stage.
class GameDeveloperTest : public ShippedPuzzleScene {
protected:
    void TearDown() override {
        if (auto* input = kit::TextInput::focused()) input->clearFocus();
        ShippedPuzzleScene::TearDown();
    }

    void openIn(const char* name, bool isDeveloperMode = true) {
        Constants::developerMode = isDeveloperMode;
        useScreen(MID);
        open(name);
    }
    PuzzleMenuView& panel() { return *scene->menuView(); }
    PuzzleMenuController& panelController() { return *scene->menuController(); }

    // A touch on the top bar opens or closes the debug menu, which fades in 0.2 s.
    void toggleDebugMenu() {
        tapOn(*scene->puzzleView()->menuTop());
        play(0.25);
    }
    void tapDebugControl(const char* name) {
        const auto control = scene->puzzleView()->debugMenu()->getChildByName(name);
        ASSERT_TRUE(control) << name;
        tapOn(*control);
    }
    // Through the debug menu's "Puzzle Menu"; the debug menu stays open under the panel.
    void openPanel() {
        if (!scene->puzzleView()->isDebugMenuUp()) toggleDebugMenu();
        tapDebugControl("puzzleMenuButton");
        play(0.25);
        ASSERT_TRUE(panelController().isOpen);
        ASSERT_DOUBLE_EQ(panel().y(), 0);
    }
    void tapPanelButton(const std::string& label) {
        for (const auto& child : panel().buttonCont()->children()) {
            auto* button = dynamic_cast<kit::Button*>(child.get());
            if (button && button->text() == label) return tapOn(*button);
        }
        ADD_FAILURE() << "no button " << label;
    }
    // Scrolls the puzzle into the panel's list and taps it.
    void chooseInList(const std::string& name) {
        auto& list = *panel().levelList1();
        int index = 0;
        while (index < static_cast<int>(list.items().size()) && list.items()[index].text != name) ++index;
        ASSERT_LT(index, static_cast<int>(list.items().size())) << name;
        list.setVerticalScrollPosition(index * list.rowHeight());
        const auto bounds = list.getBounds(nullptr);
        const double top = index * list.rowHeight() - list.verticalScrollPosition();
        tapAt({bounds.x + 40, bounds.y + top + list.rowHeight() / 2});
    }
    // Edit mode through the debug menu's check box; the menu is closed again so the grid is free to touch.
    void switchEditing() {
        toggleDebugMenu();
        tapDebugControl("editCheck");
        toggleDebugMenu();
    }

    // Plays the refold to its end and the forced attempt's ready step.
    void playRefold() {
        for (int frame = 0; frame < 60 * 20 && scene->displayState() != Game::DisplayState::PUZZLE;
             ++frame) {
            play(1.0 / 60);
        }
        ASSERT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    }
    GridPuzzleModel& model() { return dynamic_cast<GridPuzzleModel&>(*scene->gridModel()); }
    // The cell's middle in the shared canvas, 64 pixels a cell.
    static std::uint32_t canvasCell(const kit::Bitmap& canvas, int cell) {
        return canvas.pixelAt((cell % 16) * 64 + 32, (cell / 16) * 64 + 32);
    }
    static kit::Bitmap canvas() { return Root::renderCanvas->readPixels(); }
};

TEST_F(GameDeveloperTest, editModePaintsWithoutFoldsAndABlankPaintRedrawsTheWholeGridFromBlack) {
    openIn(PUZZLE);
    const auto& solution = scene->gridModel()->puzzleData->solution->turns;
    tapColour(static_cast<int>(solution[0].colour));
    tapCell(static_cast<int>(solution[0].x), static_cast<int>(solution[0].y));
    playUntilStill();
    ASSERT_EQ(scene->gridController()->getTurns(), 1);

    switchEditing();
    ASSERT_TRUE(scene->gridController()->isEditing());
    GridEventLog grid(*scene->gridModel());
    const int before = model().getStaticColourAt(PAINT_CELL);
    const int paint = before == 2 ? 3 : 2;
    tapColour(paint);
    tapCell(PAINT_X, PAINT_Y);
    EXPECT_EQ(model().getStaticColourAt(PAINT_CELL), paint);
    EXPECT_EQ(grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START), 0);
    // Every paint sets the count back to 0.
    EXPECT_EQ(scene->gridController()->getTurns(), 0);
    EXPECT_EQ(scene->puzzleView()->menuTurns()->text(), "0");
    const std::uint32_t painted = canvasCell(canvas(), PAINT_CELL);

    // The blocker takes the paper away: only a redraw of the whole grid on a cleared canvas shows it.
    toggleDebugMenu();
    tapDebugControl("blockerButton");
    toggleDebugMenu();
    EXPECT_EQ(scene->paletteModel()->currentColour, 0);
    tapCell(PAINT_X, PAINT_Y);
    EXPECT_EQ(model().getStaticColourAt(PAINT_CELL), 0);
    const auto blank = canvas();
    EXPECT_TRUE(kit::testing::isNear(canvasCell(blank, PAINT_CELL), 0xFF000000u, 8))
        << std::hex << canvasCell(blank, PAINT_CELL);
    // Its neighbours were drawn again, not cleared with it.
    EXPECT_FALSE(kit::testing::isNear(canvasCell(blank, PAINT_CELL + 16), 0xFF000000u, 8));

    // Paper painted back onto a blank cell, and a drag that paints every cell it crosses.
    tapColour(paint);
    tapCell(PAINT_X, PAINT_Y);
    EXPECT_TRUE(kit::testing::isNear(canvasCell(canvas(), PAINT_CELL), painted));
    const auto& gridView = *scene->puzzleView()->gridView();
    ++finger;
    const kit::Point from = gridView.localToGlobal({0.5, 2.5});
    touches->enqueue(finger, kit::Touch::BEGAN, from.x, from.y);
    for (int y = 3; y <= 7; ++y) {
        const kit::Point at = gridView.localToGlobal({0.5, y + 0.5});
        touches->enqueue(finger, kit::Touch::MOVED, at.x, at.y);
    }
    touches->enqueue(finger, kit::Touch::ENDED, from.x, from.y);
    for (int y = 2; y <= 7; ++y) EXPECT_EQ(model().getStaticColourAt(y * 16), paint) << y;
    EXPECT_EQ(grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START), 0);
}

TEST_F(GameDeveloperTest, bothBlockersPickColourZero) {
    struct Case {
        const char* source;
        bool isPanel;
    };
    for (const Case& c : {Case{"the debug menu's Blocker", false}, Case{"the panel's Set Colour Zero", true}}) {
        SCOPED_TRACE(c.source);
        openIn(PUZZLE);
        tapColour(2);
        ASSERT_EQ(scene->paletteModel()->currentColour, 2);
        if (c.isPanel) {
            openPanel();
            tapPanelButton("Set Colour Zero");
            // The panel stays open for the painting.
            EXPECT_TRUE(panelController().isOpen);
        } else {
            toggleDebugMenu();
            tapDebugControl("blockerButton");
        }
        EXPECT_EQ(scene->paletteModel()->currentColour, 0);
    }
}

TEST_F(GameDeveloperTest, aPuzzleEverEditedIsNotCompletedWhenItsGridIsOneColour) {
    for (const bool isEverEdited : {false, true}) {
        SCOPED_TRACE(isEverEdited ? "edited" : "not edited");
        openIn(PUZZLE);
        if (isEverEdited) {
            // On and straight off again: the moves below are real moves.
            switchEditing();
            switchEditing();
            ASSERT_FALSE(scene->gridController()->isEditing());
        }
        for (const auto& turn : scene->gridModel()->puzzleData->solution->turns) {
            tapColour(static_cast<int>(turn.colour));
            tapCell(static_cast<int>(turn.x), static_cast<int>(turn.y));
            playUntilStill();
            play(0.2);
        }
        const auto& colours = scene->gridModel()->_colours;
        ASSERT_TRUE(std::all_of(colours.begin(), colours.end(), [&](int c) { return c == colours[0]; }));
        EXPECT_EQ(host->completes, isEverEdited ? 0 : 1);
        if (!isEverEdited) continue;
        // Moves go on after the grid is one colour.
        const int moves = scene->gridController()->getTurns();
        tapColour(colours[0] == 1 ? 2 : 1);
        tapCell(8, 5);
        EXPECT_EQ(scene->gridController()->getTurns(), moves + 1);
    }
}

TEST_F(GameDeveloperTest, saveRegistersTheEditedGridUnderItsNameAndReopensIt) {
    struct Case {
        const char* route;
        bool isPanel;
        std::string name;
    };
    const Case cases[] = {
        {"the panel's save box, a new name of markup characters", true, "Tom & \"Jerry\" <3"},
        // The debug menu offers the puzzle's own name: the edited grid replaces the shipped record.
        {"the debug menu's Save, the puzzle's own name", false, PUZZLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        openIn(PUZZLE);
        const auto original = assets->getPuzzle(PUZZLE);
        switchEditing();
        toggleDebugMenu();
        tapDebugControl("blockerButton");
        toggleDebugMenu();
        tapCell(PAINT_X, PAINT_Y);
        ASSERT_EQ(model().getStaticColourAt(PAINT_CELL), 0);

        kit::LogCapture log;
        if (c.isPanel) {
            openPanel();
            tapPanelButton("Save Puzzle");
            ASSERT_TRUE(panel().saveMenu()->visible());
            EXPECT_EQ(panel().saveMenu()->puzzleName(), PUZZLE);
            tapOn(*panel().saveMenu()->nameField());
            for (std::size_t i = 0; i < std::string(PUZZLE).size(); ++i) {
                kit::TextInput::deliverKey(kit::KeyboardEvent::BACKSPACE);
            }
            kit::TextInput::deliverText(c.name);
            tapOn(*panel().saveMenu()->saveButton());
            EXPECT_FALSE(panel().saveMenu()->visible());
            const auto& items = panel().levelList1()->items();
            EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                    [&](const kit::ListItem& item) { return item.text == c.name; }));
        } else {
            toggleDebugMenu();
            tapDebugControl("saveButton");
        }
        EXPECT_TRUE(log.contains("[Puzzle] puzzle not saved to file: " + c.name));

        const auto saved = assets->getPuzzle(c.name);
        ASSERT_TRUE(saved);
        EXPECT_NE(saved, original);
        EXPECT_EQ(saved->name, c.name);
        EXPECT_EQ(saved->_colours[PAINT_CELL], 0);
        EXPECT_NE(original->_colours[PAINT_CELL], 0);
        // What a target that stores puzzles would write reads back under the same name.
        auto document = kit::XmlDocument::parse(PuzzleSaver::toXML(*saved));
        PuzzleData read;
        ASSERT_TRUE(read.initWithXML(document.root()));
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(read._colours, saved->_colours);

        // Opened at once, without a refold; edit mode carries over.
        pump();
        EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
        EXPECT_EQ(scene->gridModel()->puzzleData, saved);
        EXPECT_EQ(model().getStaticColourAt(PAINT_CELL), 0);
        EXPECT_TRUE(scene->gridController()->isEditing());
    }
}

TEST_F(GameDeveloperTest, theListRefoldsIntoAnyPuzzleAndANewEmptyPuzzleOpensInTheDefaultTheme) {
    openIn(PUZZLE);
    openPanel();
    chooseInList(SPARE);
    // A choice closes the panel; the grid refolds into the puzzle that no stage holds.
    EXPECT_FALSE(panelController().isOpen);
    pump();
    EXPECT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    playRefold();
    const auto spare = assets->getPuzzle(SPARE);
    EXPECT_EQ(scene->gridModel()->puzzleData, spare);
    EXPECT_EQ(scene->gridModel()->_colours, spare->_colours);
    play(0.5);
    EXPECT_DOUBLE_EQ(panel().y(), PuzzleMenuController::CLOSED_Y);
    EXPECT_FALSE(panel().visible());
    EXPECT_EQ(panel().dataText()->text(), spare->getGridData());
    const auto firstColourOne = std::find(spare->_colours.begin(), spare->_colours.end(), 1);
    ASSERT_NE(firstColourOne, spare->_colours.end());
    const int cell = static_cast<int>(firstColourOne - spare->_colours.begin());
    const std::uint32_t colourOne = canvasCell(canvas(), cell);

    openPanel();
    tapPanelButton("New Empty Puzzle");
    EXPECT_TRUE(panelController().isOpen);
    pump();
    const auto empty = scene->gridModel()->puzzleData;
    EXPECT_EQ(empty->width, 16);
    EXPECT_EQ(empty->height, 10);
    EXPECT_EQ(empty->_colours, std::vector<int>(160, 1));
    EXPECT_EQ(empty->theme(), "theme9");
    // No theme of that name ships: the puzzle is shown in the default theme.
    EXPECT_EQ(scene->puzzleView()->pallettView()->theme()->name, "theme5Col");
    EXPECT_TRUE(kit::testing::isNear(canvasCell(canvas(), cell), colourOne));
    // The grid controller that opened the panel made way for the new puzzle's, and took the panel with it.
    EXPECT_FALSE(panelController().isOpen);
}

TEST_F(GameDeveloperTest, restartAndLevelSelectLeaveThroughThePanel) {
    openIn(PUZZLE);
    openPanel();
    tapPanelButton("Rest Puzzle");
    EXPECT_FALSE(panelController().isOpen);
    pump();
    EXPECT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    playRefold();
    EXPECT_EQ(host->discards, 0);

    openPanel();
    tapPanelButton("Level Select");
    EXPECT_EQ(host->discards, 1);
    // The panel leaves the scene with the puzzle.
    EXPECT_EQ(panel().parent(), nullptr);
}

TEST_F(GameDeveloperTest, screenshotsOfThePanelOverAPuzzle) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        Constants::developerMode = true;
        useScreen(*screen);
        open(PUZZLE);
        openPanel();
        screenshot("developer_panel_over_puzzle_" + std::string(screen->name));
    }
}

TEST_F(GameDeveloperTest, withoutDeveloperModeOrItsLayoutsThereIsNoPanel) {
    // Off, and as this build starts: a normal build has no debug menu and no panel.
    for (const bool isDeveloperMode : {false, PELK_EXPECTED_DEVELOPER_MODE == 1}) {
        SCOPED_TRACE(isDeveloperMode);
        openIn(PUZZLE, isDeveloperMode);
        EXPECT_EQ(scene->menuView() != nullptr, isDeveloperMode);
        EXPECT_EQ(scene->menuController() != nullptr, isDeveloperMode);
        EXPECT_EQ(scene->gridController()->menuController() != nullptr, isDeveloperMode);
        toggleDebugMenu();
        EXPECT_EQ(scene->puzzleView()->isDebugMenuUp(), isDeveloperMode);
    }

    // Developer mode without the panel's layouts: the debug menu works, its Puzzle Menu does nothing.
    Constants::developerMode = true;
    useScreen(MID);
    assets->removeLayout(PuzzleMenuView::LAYOUT);
    kit::LogCapture log;
    open(PUZZLE);
    EXPECT_FALSE(scene->menuView());
    EXPECT_TRUE(log.contains("Developer layout missing: PuzzleMenu; not built: the developer panel"));
    toggleDebugMenu();
    tapDebugControl("puzzleMenuButton");
    play(0.25);
    EXPECT_TRUE(scene->puzzleView()->isDebugMenuUp());
}

}  // namespace
}  // namespace pelk::test
