#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StartUpWorld.h"
#include "scenes/PuzzleFlowWorld.h"
#include "game/controllers/PuzzleGridController.h"
#include "game/model/GridModel.h"
#include "game/scenes/Game.h"
#include "game/scenes/Table.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/StagePage.h"
#include "game/view/TitlePage.h"
#include "kit/display/Button.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchProcessor.h"
#include "kit/ui/ScrollContainer.h"

namespace {

namespace fs = std::filesystem;

// Gold 1, silver 2: its left half is colour 1, its right half colour 2. Its tutorial lets it be played with colour
// 1 alone.
constexpr const char* TWO_SIDES = "SAL1_TwoSides";
// Gold 1, silver 2: a box of colour 2 (columns 4 to 10, rows 3 to 6) in a border of colour 3.
constexpr const char* BOX = "SAL2_Box";

bool hasResumeFile() {
    return fs::exists(kit::StorageFolders::resolve(kit::StorageFolder::Cache, "PELK/resume"));
}

// The whole program over the shipped assets: started, played by touches, hibernated, and started again over the
// same storage folders.
class Pelk_AndroidResumeTest : public startup_test::StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        useShippedAssets();
    }
    static void useShippedAssets() {
        kit::StorageFolders::setPath(kit::StorageFolder::Application, fs::path(PELK_SOURCE_DIR) / "assets");
    }

    // Launches and plays until the menu has faded in.
    pelk::Table& startToMenu() {
        launch(450, 675);
        firstTurn();
        settle();
        for (int frame = 0; frame < 60 * 30 && !(root()->menuScene() && root()->menuScene()->touchable()); ++frame) {
            advance(1.0 / 60);
            settle();
        }
        EXPECT_TRUE(root()->menuScene() && root()->menuScene()->touchable());
        return *root()->menuScene();
    }
    // The program ends; its storage folders stay for the next start.
    void endProgram() {
        desktop->exitCode.reset();
        TearDown();
        StartUpTest::SetUp();
        useShippedAssets();
    }

    bool playUntil(const std::function<bool()>& isDone, double seconds = 10) {
        for (double done = 0; done < seconds; done += 1.0 / 60) {
            if (isDone()) return true;
            advance(1.0 / 60);
        }
        return isDone();
    }
    void tap(const kit::Point& at) {
        app->touches().enqueue(1, kit::Touch::BEGAN, at.x, at.y);
        advance(0.05);
        app->touches().enqueue(1, kit::Touch::ENDED, at.x, at.y);
        advance(1.0 / 60);
    }
    void tap(const kit::DisplayObject& object) {
        const kit::Rectangle bounds = object.getBounds(app->stage().get());
        tap({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    }
    void pick(pelk::Game& scene, int colour) {
        std::optional<kit::Point> found;
        const auto& palette = *scene.puzzleView()->pallettView();
        ASSERT_TRUE(playUntil([&] {
            return (found = menu_test::paletteSlotOnScreen(palette, *app->stage(), colour)).has_value();
        })) << colour;
        tap(*found);
    }
    void move(pelk::Game& scene, int column, int row, int colour) {
        pick(scene, colour);
        tap(scene.puzzleView()->gridView()->localToGlobal({column + 0.5, row + 0.5}));
        EXPECT_TRUE(playUntil([&] { return !scene.gridModel()->isTransitioning(); }));
    }
    // Classic, then the puzzle's place on the first page; plays until the puzzle has grown.
    pelk::Game& openFromPlace(pelk::Table& table, const std::string& puzzle) {
        tap(*table.titlePage()->classicButton());
        advance(0.8);
        auto page = std::dynamic_pointer_cast<pelk::StagePage>(table.pages()->getChildByName("A"));
        EXPECT_TRUE(page);
        tap(*page->place(puzzle)->getChildByName(puzzle));
        EXPECT_TRUE(playUntil([&] { return table.openPuzzle() && !table.isBusyAnimating(); }));
        return *table.openPuzzle();
    }
};

// With a puzzle open mid-attempt, each way of hibernating (the background wait, key 75, closing the window) writes
// the record and exits; the next start reopens the puzzle with its cells, moves and target.
TEST_F(Pelk_AndroidResumeTest, eachWayOfHibernatingBringsThePuzzleBackAtTheNextStart) {
    enum class Way { backgroundWait, key75, closingTheWindow };
    for (Way way : {Way::backgroundWait, Way::key75, Way::closingTheWindow}) {
        SCOPED_TRACE(static_cast<int>(way));
        pelk::Table& table = startToMenu();
        // The tutorial passed, the box puzzle two moves in: the border 1, the box 3.
        pelk::GameState::instance().setLevelDone(TWO_SIDES, 1, false);
        pelk::Game& scene = openFromPlace(table, BOX);
        move(scene, 1, 1, 1);
        move(scene, 7, 5, 3);
        const std::vector<int> cells = scene.gridModel()->_colours;
        switch (way) {
            case Way::backgroundWait:
                app->stage()->dispatchEventWith(kit::Stage::DEACTIVATE);
                waitMilliseconds(pelk::Pelk_Android::BACKGROUND_WAIT_MILLISECONDS + 1);
                break;
            case Way::key75: {
                kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, pelk::Pelk_Android::HIBERNATE_KEY);
                app->stage()->dispatchEvent(key);
                break;
            }
            case Way::closingTheWindow:
                app->requestClose();
                break;
        }
        EXPECT_TRUE(desktop->exitCode.has_value());
        EXPECT_TRUE(hasResumeFile());

        endProgram();
        pelk::Table& next = startToMenu();
        ASSERT_TRUE(playUntil([&] { return next.openPuzzle() && !next.isBusyAnimating(); }));
        pelk::Game& resumed = *next.openPuzzle();
        EXPECT_EQ(resumed.gridModel()->_colours, cells);
        EXPECT_EQ(resumed.gridController()->getTurns(), 2);
        EXPECT_EQ(resumed.puzzleView()->currentTargetPrize(), pelk::Prize::SILVER);
        // Solved now, it records as any attempt.
        move(resumed, 1, 1, 3);
        EXPECT_TRUE(playUntil([&] { return !next.openPuzzle(); }));
        EXPECT_EQ(pelk::GameState::instance().isLevelDone(BOX), 3);
        endProgram();
        fs::remove(kit::StorageFolders::resolve(kit::StorageFolder::Cache, "PELK/resume"));
        fs::remove_all(kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK"));
    }
}

// Hibernating on the menu writes no record, and the next start shows the menu.
TEST_F(Pelk_AndroidResumeTest, hibernatingOnTheMenuWritesNoRecord) {
    startToMenu();
    app->requestClose();
    EXPECT_TRUE(desktop->exitCode.has_value());
    EXPECT_FALSE(hasResumeFile());
    endProgram();
    pelk::Table& next = startToMenu();
    advance(1);
    EXPECT_FALSE(next.isResuming());
    EXPECT_FALSE(next.openPuzzle());
}

// A solved puzzle hibernated by the background wait while it animates out keeps its result, and the next start
// opens the menu.
TEST_F(Pelk_AndroidResumeTest, aWinHibernatedBeforeItsShrinkIsRecorded) {
    pelk::Table& table = startToMenu();
    pelk::Game& scene = openFromPlace(table, TWO_SIDES);
    move(scene, 12, 5, 1);
    ASSERT_TRUE(table.isBusyAnimating());
    app->stage()->dispatchEventWith(kit::Stage::DEACTIVATE);
    waitMilliseconds(pelk::Pelk_Android::BACKGROUND_WAIT_MILLISECONDS + 1);
    EXPECT_TRUE(desktop->exitCode.has_value());
    EXPECT_EQ(pelk::GameState::instance().isLevelDone(TWO_SIDES), 1);
    EXPECT_FALSE(hasResumeFile());
    endProgram();
    pelk::Table& next = startToMenu();
    advance(1);
    EXPECT_FALSE(next.isResuming());
    EXPECT_EQ(pelk::GameState::instance().isLevelDone(TWO_SIDES), 1);
}

}  // namespace
