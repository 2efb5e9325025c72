#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PuzzleFlowWorld.h"
#include "game/data/Constants.h"
#include "game/data/PuzzleLister.h"
#include "game/data/ResumeData.h"
#include "game/view/HintOverlay.h"
#include "game/view/HintPopupSelectNewUL.h"
#include "game/view/ScreenshotSupport.h"
#include "game/view/StagePageInd.h"
#include "kit/display/Quad.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/sound/SoundTransform.h"
#include "kit/render/Bitmap.h"
#include "kit/render/RenderTexture.h"
#include "kit/service/AchievementsScreen.h"
#include "kit/storage/StorageFolders.h"
#include "kit/text/TextField.h"
#include "kit/ui/TextInput.h"
#include "kit/util/Log.h"

namespace {

namespace fs = std::filesystem;
using menu_test::PuzzleFlowWorld;
using pelk::Game;
using pelk::GameState;
using pelk::Table;

// Gold 1, silver 2: its left half is colour 1, its right half colour 2. Its tutorial lets it be played with colour
// 1 alone.
constexpr const char* TWO_SIDES = "SAL1_TwoSides";
// Gold 1, silver 2: a box of colour 2 (columns 4 to 10, rows 3 to 6) in a border of colour 3.
constexpr const char* BOX = "SAL2_Box";

bool hasResumeFile() {
    return fs::exists(kit::StorageFolders::resolve(kit::StorageFolder::Cache, "PELK/resume"));
}

// Sends a key down on the stage, as the application does; answers whether something consumed it.
bool pressKey(PuzzleFlowWorld& world, std::uint32_t code) {
    kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, code);
    world.stage->dispatchEvent(key);
    return key.isDefaultPrevented;
}

// Picks the colour and taps the cell; the move's folds have only begun.
void startMove(PuzzleFlowWorld& world, int column, int row, int colour) {
    world.tap(world.paletteSlot(colour));
    world.turn();
    world.tap(world.scene().puzzleView()->gridView()->localToGlobal({column + 0.5, row + 0.5}));
}

// With the tutorial passed, opens the box puzzle and makes two moves that leave it unsolved: the border 1, then
// the box 3. The border in 3 solves it.
void playTwoMoves(PuzzleFlowWorld& world) {
    GameState::instance().setLevelDone(TWO_SIDES, 1, false);
    world.chooseClassic();
    world.openFromPlace(BOX);
    world.move(1, 1, 1);
    world.move(7, 5, 3);
}

// The two moves, a hibernation, and the next start over the record.
Table& resumeAfterTwoMoves(PuzzleFlowWorld& world) {
    Table& before = world.start();
    playTwoMoves(world);
    before.makeResume();
    return world.restart();
}

// A puzzle left open mid-attempt comes back at the next start exactly as it was: its cells, its move count and its
// target, behind the cover that fades once it shows; a completed attempt then records normally.
TEST(TableResume, aPuzzleLeftOpenComesBackAtTheNextStartExactlyAsItWas) {
    PuzzleFlowWorld world;
    Table& before = world.start();
    playTwoMoves(world);
    const std::vector<int> cells = world.scene().gridModel()->_colours;
    ASSERT_EQ(world.moves(), 2);
    before.makeResume();
    EXPECT_TRUE(hasResumeFile());

    Table& table = world.restart();
    ASSERT_TRUE(table.isResuming());
    ASSERT_TRUE(table.resumeCover());
    EXPECT_EQ(table.resumeCover()->parent(), &table);
    EXPECT_FALSE(table.pages()->visible());
    EXPECT_EQ(table.currentPuzzleGroup(), std::optional<std::string>(Table::GROUP_CLASSIC));
    world.advance(0.45);
    EXPECT_FALSE(table.openPuzzle());

    ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && table.openPuzzle()->parent() == &table; }, 2));
    Game& scene = *table.openPuzzle();
    EXPECT_EQ(scene.gridModel()->_colours, cells);
    EXPECT_EQ(world.moves(), 2);
    EXPECT_EQ(scene.puzzleView()->currentTargetPrize(), pelk::Prize::SILVER);
    EXPECT_DOUBLE_EQ(scene.scaleX(), 1);
    EXPECT_DOUBLE_EQ(scene.x(), 0);
    EXPECT_TRUE(scene.touchable());
    EXPECT_FALSE(table.isBusyAnimating());
    EXPECT_FALSE(table.isResuming());
    // The cover stays above the puzzle for a second, then fades over half a second.
    EXPECT_EQ(table.getChildIndex(table.resumeCover().get()), table.numChildren() - 1);
    world.advance(0.95);
    EXPECT_DOUBLE_EQ(table.resumeCover()->alpha(), 1);
    world.advance(0.6);
    EXPECT_FALSE(table.resumeCover());

    // The pages scrolled to the puzzle's stage behind the cover.
    EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE);
    world.move(1, 1, 3);
    EXPECT_TRUE(world.playUntilMenu());
    EXPECT_EQ(GameState::instance().isLevelDone(BOX), 3);
}

// A resumed puzzle is a fresh attempt on restored cells: its hint button opens the hint menu, not the reset
// popup, and the replay runs from the first move on the restored cells.
TEST(TableResume, theHintButtonOfAResumedPuzzleOpensTheHintMenu) {
    PuzzleFlowWorld world;
    Table& table = resumeAfterTwoMoves(world);
    ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && !table.resumeCover(); }, 4));
    Game& scene = *table.openPuzzle();
    ASSERT_EQ(world.moves(), 2);
    EXPECT_EQ(scene.gridModel()->hintStage, 0);

    world.tap(*scene.puzzleView()->hintButton());
    world.advance(0.35);
    auto* menu = dynamic_cast<pelk::HintPopupSelectNewUL*>(scene.currentHintPopup().get());
    ASSERT_TRUE(menu);
    world.tap(*menu->newButton());
    auto* overlay = dynamic_cast<pelk::HintOverlay*>(scene.currentHintPopup().get());
    ASSERT_TRUE(overlay);
    const pelk::TurnData move = scene.currentHintTurn();
    EXPECT_EQ(move.turnNumber, 1);
    world.tap(world.paletteSlot(static_cast<int>(move.colour)));
    world.turn();
    world.tap(*overlay->gridCircle());
    // Border 1 and box 3 restored: the first move turns the border to 2, the third move of the attempt.
    EXPECT_EQ(world.moves(), 3);
    EXPECT_EQ(scene.gridModel()->hintStage, 1);
    EXPECT_EQ(scene.gridModel()->getStaticColourAt(static_cast<int>(move.y * 16 + move.x)), 2);
}

// No record comes of a hibernation on the menu, before the menu exists, while the puzzle is being left or while it
// refolds (its grid then holds area codes, not colours).
TEST(TableResume, noRecordIsWrittenWithoutAPuzzleInPlay) {
    enum class When { onTheMenu, whileLeaving, whileRefolding };
    for (When when : {When::onTheMenu, When::whileLeaving, When::whileRefolding}) {
        SCOPED_TRACE(static_cast<int>(when));
        PuzzleFlowWorld world;
        Table& table = world.start();
        if (when != When::onTheMenu) {
            GameState::instance().setLevelDone(TWO_SIDES, 1, false);
            world.chooseClassic();
            world.openFromPlace(BOX);
            world.move(1, 1, 1);
            world.tap(when == When::whileLeaving ? *world.scene().puzzleView()->homeButton()
                                                 : *world.scene().puzzleView()->resetButton());
            world.turn();
            world.turn();
            ASSERT_TRUE(when == When::whileLeaving || world.scene().displayState() == Game::DisplayState::TRANSITION);
        }
        table.makeResume();
        EXPECT_FALSE(hasResumeFile());
        EXPECT_FALSE(world.restart().isResuming());
    }
}

// A solved puzzle whose winning move, fold-down or shrink is cut short by the hibernation keeps its result: it is
// recorded as the completion would record it, and the next start opens the menu.
TEST(TableResume, aSolvedPuzzleHibernatedWhileItAnimatesOutKeepsItsResult) {
    struct Case {
        // Before the win: the move's folds still spread.
        bool isMidMove;
        double seconds;
    };
    for (const Case c : {Case{true, 0.0}, Case{true, 0.3}, Case{false, 0.0}, Case{false, 0.2}, Case{false, 1.0},
                         Case{false, 3.0}}) {
        SCOPED_TRACE(testing::Message() << (c.isMidMove ? "mid-move " : "animating out ") << c.seconds);
        PuzzleFlowWorld world;
        Table& table = world.start();
        world.chooseClassic();
        world.openFromPlace(TWO_SIDES);
        startMove(world, 12, 5, 1);
        if (!c.isMidMove) {
            ASSERT_TRUE(world.playUntil([&] { return table.isBusyAnimating(); }, 5));
        }
        world.advance(c.seconds);
        ASSERT_TRUE(table.openPuzzle());
        ASSERT_EQ(world.scene().gridModel()->isTransitioning(), c.isMidMove);
        table.makeResume();
        EXPECT_EQ(GameState::instance().isLevelDone(TWO_SIDES), 1);
        EXPECT_FALSE(hasResumeFile());
        // Played on, the completion does not record or report it again.
        EXPECT_TRUE(world.playUntilMenu());
        EXPECT_EQ(PuzzleFlowWorld::resultEvents(TWO_SIDES).size(), 2u);

        Table& next = world.restart();
        EXPECT_FALSE(next.isResuming());
        EXPECT_EQ(GameState::instance().isLevelDone(TWO_SIDES), 1);
    }
}

// A hibernation while a move that does not win still spreads keeps the move as it will end: it comes back with
// its whole region in the new colour.
TEST(TableResume, aMoveStillSpreadingComesBackFinished) {
    PuzzleFlowWorld world;
    Table& before = world.start();
    GameState::instance().setLevelDone(TWO_SIDES, 1, false);
    world.chooseClassic();
    world.openFromPlace(BOX);
    const std::vector<int> start = world.scene().gridModel()->_colours;
    startMove(world, 1, 1, 1);
    world.advance(0.3);
    ASSERT_TRUE(world.scene().gridModel()->isTransitioning());
    before.makeResume();
    ASSERT_TRUE(hasResumeFile());

    Table& table = world.restart();
    ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && !table.isResuming(); }, 2));
    std::vector<int> borderFilled = start;
    std::replace(borderFilled.begin(), borderFilled.end(), 3, 1);
    EXPECT_EQ(table.openPuzzle()->gridModel()->_colours, borderFilled);
    EXPECT_EQ(world.moves(), 1);
    world.move(7, 5, 1);
    EXPECT_TRUE(world.playUntilMenu());
    EXPECT_EQ(GameState::instance().isLevelDone(BOX), 2);
}

// A resume whose puzzle does not get ready within 10 s ends whole: the waiting scene goes, the menu shows and takes
// taps and the Back key, and the late theme load changes nothing.
TEST(TableResume, aResumeThatTimesOutLeavesAWorkingMenu) {
    PuzzleFlowWorld world;
    Table& table = resumeAfterTwoMoves(world);
    ASSERT_TRUE(table.isResuming());
    // The animation clock alone runs on: the theme's atlas, loaded on the run loop, never comes in time.
    for (int frame = 0; frame < 60 * 11; ++frame) kit::Juggler::instance().advanceTime(1.0 / 60);
    EXPECT_FALSE(table.isResuming());
    EXPECT_FALSE(table.openPuzzle());
    EXPECT_FALSE(table.isBusyAnimating());
    EXPECT_TRUE(table.pages()->visible());
    EXPECT_TRUE(table.pages()->touchable());
    EXPECT_TRUE(table.pageInd()->touchable());
    world.advance(2);
    EXPECT_FALSE(table.openPuzzle());
    EXPECT_FALSE(table.resumeCover());

    EXPECT_TRUE(pressKey(world, kit::KeyboardEvent::BACK));
    world.advance(1.2);
    EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
    world.chooseClassic();
    world.openFromPlace(TWO_SIDES);
}

// "Resuming..." reads on the background the game ships: where the text lies, some pixels stand well apart from the
// cover without it. Leaves the screen at both phone sizes.
TEST(TableResume, theCoverTextCanBeReadOnTheShippedBackground) {
    for (bool isTall : {false, true}) {
        const std::string size = isTall ? "1136" : "960";
        SCOPED_TRACE(size);
        PuzzleFlowWorld world(isTall);
        Table& before = world.start();
        playTwoMoves(world);
        before.makeResume();
        Table& table = world.restart();
        ASSERT_TRUE(table.resumeCover());
        table.setAlpha(1);
        const auto& text = table.resumeCover()->getChildAt(table.resumeCover()->numChildren() - 1);
        ASSERT_TRUE(std::dynamic_pointer_cast<kit::TextField>(text));
        const kit::Bitmap shown = world.draw()->readPixels();
        EXPECT_TRUE(shown.savePng(pelk::test::screenshotPath("resuming_" + size).string()));
        text->setVisible(false);
        const kit::Bitmap bare = world.draw()->readPixels();

        const kit::Rectangle box = text->getBounds(world.stage.get());
        auto luminance = [](std::uint32_t argb) {
            return 0.2126 * ((argb >> 16) & 0xFF) + 0.7152 * ((argb >> 8) & 0xFF) + 0.0722 * (argb & 0xFF);
        };
        double mostApart = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
                const double apart = std::abs(luminance(shown.pixelAt(x, y)) - luminance(bare.pixelAt(x, y)));
                mostApart = std::max(mostApart, apart);
            }
        }
        // Black at 0.3 on this paper stands about 16 apart.
        EXPECT_GT(mostApart, 100);
    }
}

// A record is used only when its puzzle is known and may be opened now, its moves fit a byte and every cell fits the
// puzzle's paper and theme; anything else is no record, with one line, and the menu starts as it would without.
TEST(TableResume, aRecordThatDoesNotFitIsNoRecord) {
    struct Case {
        const char* puzzle;
        bool passesTheTutorial;
        int turns;
        // A cell of the record changed, if any, and its colour.
        int cell;
        int colour;
        const char* line;
    };
    const std::string refused = "[Table] resume record refused: ";
    const Case cases[] = {
        {"NoSuchPuzzle", true, 1, -1, 0, "no puzzle is named NoSuchPuzzle"},
        {"SCL1_Rings1", true, 1, -1, 0, "puzzle SCL1_Rings1 is in the locked stage C"},
        {BOX, false, 1, -1, 0, "puzzle SAL2_Box waits for the tutorial"},
        {"SpareTwoSides", true, 1, -1, 0, "puzzle SpareTwoSides is in no stage"},
        {BOX, true, 2147483647, -1, 0, "2147483647 moves are not 0 to 255"},
        {BOX, true, -5, -1, 0, "-5 moves are not 0 to 255"},
        {BOX, true, 1, 20, 4, "cell 20 holds 4 where the puzzle takes a colour from 1 to 3"},
        {BOX, true, 1, 20, 2147483647, "cell 20 holds 2147483647 where the puzzle takes a colour from 1 to 3"},
        {BOX, true, 1, 20, 0, "cell 20 holds 0 where the puzzle takes a colour from 1 to 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PuzzleFlowWorld world;
        auto spare = std::make_shared<pelk::PuzzleData>(*world.assets->getPuzzle(TWO_SIDES));
        spare->name = "SpareTwoSides";
        world.assets->addPuzzle(spare->name, spare);
        if (c.passesTheTutorial) GameState::instance().setLevelDone(TWO_SIDES, 1, false);
        auto record = std::make_shared<pelk::ResumeData>();
        record->puzzle = c.puzzle;
        record->turns = c.turns;
        record->grid = world.assets->getPuzzle(BOX)->colours();
        if (c.cell >= 0) record->grid[static_cast<std::size_t>(c.cell)] = c.colour;
        GameState::instance().resume = record;

        kit::LogCapture log;
        Table& table = world.start();
        world.advance(1);
        EXPECT_FALSE(table.isResuming());
        EXPECT_FALSE(table.resumeCover());
        EXPECT_TRUE(table.pages()->visible());
        EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
        EXPECT_TRUE(world.table->openedPuzzles.empty());
        std::vector<std::string> refusals;
        for (const auto& line : log.lines()) {
            if (line.find("resume record") != std::string::npos) refusals.push_back(line);
        }
        EXPECT_EQ(refusals, std::vector<std::string>{refused + c.line});
    }
}

// The pages scroll behind the cover to the record's stage when its page is open, in the group that holds it; a
// locked stage or a puzzle of no stage (which only the developer list opens) leaves them on the title page over
// the classic pages; the puzzle opens every time, and once it is left the chosen group's pages are there to swipe
// to.
TEST(TableResume, theResumeScrollsToTheStageOfThePuzzleWhenItsPageIsOpen) {
    struct Case {
        const char* puzzle;
        bool passesAandB;
        const char* group;
        int pageIndex;
    };
    const Case cases[] = {
        {"SCL1_Rings1", true, Table::GROUP_CLASSIC, 4},
        {"SCL1_Rings1", false, Table::GROUP_CLASSIC, Table::TITLE_PAGE},
        {"SpareTwoSides", false, Table::GROUP_CLASSIC, Table::TITLE_PAGE},
        {"SPat1L1_Blocks1", false, Table::GROUP_PREMIUM, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.puzzle) + (c.passesAandB ? ", A and B passed" : ""));
        PuzzleFlowWorld world;
        if (c.pageIndex == Table::TITLE_PAGE) pelk::Constants::developerMode = true;
        auto spare = std::make_shared<pelk::PuzzleData>(*world.assets->getPuzzle(TWO_SIDES));
        spare->name = "SpareTwoSides";
        world.assets->addPuzzle(spare->name, spare);
        const auto puzzle = world.assets->getPuzzle(c.puzzle);
        ASSERT_TRUE(puzzle);
        if (c.passesAandB) {
            for (const char* stage : {"A", "B"}) {
                for (const auto& name : pelk::PuzzleLister::instance().getStageByName(stage)->puzzles) {
                    GameState::instance().setLevelDone(name, world.assets->getPuzzle(name)->silver, false);
                }
            }
        }
        auto record = std::make_shared<pelk::ResumeData>();
        record->puzzle = c.puzzle;
        record->turns = 1;
        record->grid = puzzle->colours();
        GameState::instance().resume = record;

        Table& table = world.start();
        ASSERT_TRUE(table.isResuming());
        EXPECT_EQ(table.currentPuzzleGroup(), std::optional<std::string>(c.group));
        world.advance(1.5);
        // The scroll takes its 3 s.
        if (c.pageIndex != Table::TITLE_PAGE) {
            EXPECT_TRUE(table.isScrolling());
        }
        world.advance(1.7);
        EXPECT_EQ(table.pages()->horizontalPageIndex(), c.pageIndex);
        ASSERT_TRUE(table.openPuzzle());
        EXPECT_EQ(table.openPuzzle()->gridModel()->puzzleData->name, c.puzzle);
        EXPECT_EQ(world.moves(), 1);

        EXPECT_TRUE(pressKey(world, kit::KeyboardEvent::BACK));
        ASSERT_TRUE(world.playUntilMenu());
        EXPECT_EQ(table.currentPuzzleGroup(), std::optional<std::string>(c.group));
        const auto& built = std::string(c.group) == Table::GROUP_CLASSIC ? table.classicStagePages()
                                                                         : table.premiumStagePages();
        EXPECT_FALSE(built.empty());
        EXPECT_EQ(table.pages()->horizontalPageCount(), Table::FIRST_STAGE_PAGE + static_cast<int>(built.size()));
    }
}

// Over the options page the service's achievements screen takes Back first; the page stays until the next Back.
TEST(TableResume, theBackKeyClosesTheAchievementsScreenBeforeTheOptionsPage) {
    PuzzleFlowWorld world;
    Table& table = world.start();
    world.tap(*table.titlePage()->iButton());
    world.advance(1);
    ASSERT_EQ(table.pages()->horizontalPageIndex(), Table::CREDITS_PAGE);
    int dismissed = 0;
    auto screen = kit::AchievementsScreen::show(*world.stage, {"Stage 1 done"}, [&] { ++dismissed; });

    EXPECT_TRUE(pressKey(world, kit::KeyboardEvent::BACK));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(world.stage->getChildIndex(screen.get()), -1);
    world.advance(1.2);
    EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::CREDITS_PAGE);

    EXPECT_TRUE(pressKey(world, kit::KeyboardEvent::BACKSPACE));
    world.advance(1.2);
    EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
}

// What the Back key does where; Backspace is the same key on this target, unless a text input takes it.
TEST(TableResume, theBackKeyLeavesThePuzzleOrGoesToTheTitlePage) {
    for (std::uint32_t code : {kit::KeyboardEvent::BACK, kit::KeyboardEvent::BACKSPACE}) {
        SCOPED_TRACE(code);
        PuzzleFlowWorld world;
        Table& table = world.start();
        // On the title page the key is the platform's.
        EXPECT_FALSE(pressKey(world, code));

        world.tap(*table.titlePage()->iButton());
        world.advance(1);
        ASSERT_EQ(table.pages()->horizontalPageIndex(), Table::CREDITS_PAGE);
        EXPECT_TRUE(pressKey(world, code));
        world.advance(0.9);
        EXPECT_TRUE(table.isScrolling());
        world.advance(0.2);
        EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::TITLE_PAGE);

        world.chooseClassic();
        ASSERT_EQ(table.pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE);
        // While the puzzle grows the key is swallowed and changes nothing.
        world.tap(*std::dynamic_pointer_cast<pelk::StagePage>(table.pages()->getChildByName("A"))
                       ->place(TWO_SIDES)
                       ->getChildByName(TWO_SIDES));
        ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && table.openPuzzle()->parent() == &table; }));
        EXPECT_TRUE(pressKey(world, code));
        world.advance(1.1);
        ASSERT_TRUE(table.openPuzzle());
        EXPECT_FALSE(table.isBusyAnimating());

        // In the puzzle it leaves as home does, but adds no play time.
        world.advance(1);
        const int playTime = GameState::instance().getTotalLevelTime(TWO_SIDES);
        EXPECT_TRUE(pressKey(world, code));
        EXPECT_TRUE(table.isBusyAnimating());
        EXPECT_TRUE(pressKey(world, code));
        EXPECT_TRUE(world.playUntilMenu());
        EXPECT_EQ(GameState::instance().getTotalLevelTime(TWO_SIDES), playTime);

        // On a stage page it scrolls to the title page.
        EXPECT_TRUE(pressKey(world, code));
        world.advance(1.1);
        EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
    }
}

// A key a focused text input consumes is typing: Backspace in a name field never leaves the puzzle.
TEST(TableResume, aKeyATextInputTakesIsNotBack) {
    PuzzleFlowWorld world;
    Table& table = world.start();
    world.chooseClassic();
    world.openFromPlace(TWO_SIDES);
    auto field = std::make_shared<kit::TextInput>(200, 40);
    world.stage->addChild(field);
    field->setText("name");
    field->setFocus();
    pressKey(world, kit::KeyboardEvent::BACKSPACE);
    EXPECT_EQ(field->text(), "nam");
    EXPECT_FALSE(table.isBusyAnimating());
    // A key some other handler has consumed already is not Back either.
    field->clearFocus();
    kit::KeyboardEvent consumed(kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::BACK);
    consumed.preventDefault();
    world.stage->dispatchEvent(consumed);
    EXPECT_FALSE(table.isBusyAnimating());
    // Escape still is.
    EXPECT_TRUE(pressKey(world, kit::KeyboardEvent::BACK));
    EXPECT_TRUE(table.isBusyAnimating());
    field->removeFromParent(true);
}

// Deactivation silences the music at once, even mid-fade; activation brings it back on the menu, and in a puzzle
// only when music plays in puzzles.
TEST(TableResume, deactivationSilencesTheMusicAndActivationBringsItBack) {
    PuzzleFlowWorld world;
    Table& table = world.start();
    table.musicVolume()->volume = 0.3;
    world.stage->dispatchEventWith(kit::Stage::ACTIVATE);
    world.advance(0.5);
    EXPECT_GT(table.musicVolume()->volume, 0.3);
    world.stage->dispatchEventWith(kit::Stage::DEACTIVATE);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 0);
    world.stage->dispatchEventWith(kit::Stage::ACTIVATE);
    world.advance(2.1);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 1);

    world.chooseClassic();
    world.openFromPlace(TWO_SIDES);
    world.advance(2.1);
    world.stage->dispatchEventWith(kit::Stage::DEACTIVATE);
    world.stage->dispatchEventWith(kit::Stage::ACTIVATE);
    world.advance(2.1);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 0);
    GameState::instance().setEnabledGameMusic(true, false);
    world.stage->dispatchEventWith(kit::Stage::ACTIVATE);
    world.advance(2.1);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 1);
}

}  // namespace
