/*
 * Runs the puzzle session controller against a real grid model, view and palette, and checks how
 * it turns view events into moves, paints, restarts and reports to the scene. Each test binds a
 * controller first, then sends input through the fixture's helpers and moves time on by hand, so
 * everything checked before the first advance has to happen within the event itself. A move passes
 * from the view through the controller to the model, whose done tests come back and decide between
 * a win and a step down from gold to silver. The scene's side is read as text lines, one for each
 * event it hears, in order. Edit mode, saving and disposal are covered last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControllerSupport.h"
#include "game/controllers/PuzzleGridSessionController.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/events/HintEvent.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/view/AreaViewSupport.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/display/Button.h"
#include "kit/text/TextField.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

// A session controller on a fresh grid model of the puzzle, bound as the puzzle scene binds it.
class SessionControllerTest : public GridControllerTest {
protected:
    // Replaces the fixture's model with a new one at each call and gives the view the puzzle
    // before the controller is bound to it. A test that binds twice therefore works on the second
    // model from then on.
    PuzzleGridSessionController& bind(std::shared_ptr<PuzzleData> puzzle) {
        model = std::make_shared<GridPuzzleModel>();
        model->initWithData(puzzle);
        view->setPuzzle(puzzle);
        return bindTo<PuzzleGridSessionController>(model);
    }
    // Gold is 3 moves and silver 4, which is why the target text in the tests below goes from "3"
    // to "4".
    PuzzleGridSessionController& bindGolden3() { return bind(gradedPuzzle(threeSinglesGrid(), 3, 4)); }
    // The three single moves: the third one wins.
    void playSingle(int move) { tap(2 * (move - 1), 0, 1); }
};

TEST_F(SessionControllerTest, bindingShowsGoldAndZeroMovesAndThePlaceOfAStagedPuzzle) {
    // The puzzle must be listed in a stage before it is bound, or there would be no place to show.
    // "second" has index 1 in the list and so place 2.
    auto stage = std::make_shared<StageData>();
    stage->name = "A";
    stage->puzzles = {"first", "second", "third"};
    PuzzleLister::instance().addStageData(stage);
    // The layout is registered before makeView, because the new view has to find the two title
    // items when it is built.
    Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(
        R"(<LayoutData name="PuzzleSession"><item name="menu_levelTitle" x="0" y="0"/>
           <item name="menu_levelNum" x="0" y="0" width="40" height="40" scaleX="20"/></LayoutData>)"));
    makeView();

    // The capture starts before the binding, since the line it looks for is written while the
    // controller binds.
    kit::LogCapture log;
    auto& bound = bind(gradedPuzzle(threeSinglesGrid(), 7, 9, "second"));
    EXPECT_EQ(bound.currentAimPrize, pelk::Prize::GOLD);
    EXPECT_EQ(prizeShown(), pelk::Prize::GOLD);
    EXPECT_EQ(targetText(), "7");
    EXPECT_EQ(bound.getTurns(), 0);
    EXPECT_EQ(turnsText(), "0");
    EXPECT_TRUE(log.contains("[Puzzle] resetting to second"));
    // The stage letter's circle and the place counted from 1.
    ASSERT_TRUE(view->menuTitleSprite());
    EXPECT_GT(view->menuTitleSprite()->numChildren(), 0);
    EXPECT_EQ(palette->theme, "theme1");
    EXPECT_EQ(view->pallettView()->model(), palette);
    EXPECT_EQ(view->gridView()->model(), model);
}

TEST_F(SessionControllerTest, anAcceptedTapCountsTheMoveTracesItAndSoundsTheMove) {
    auto& bound = bindGolden3();
    kit::LogCapture log;
    tap(SPREAD_X, SPREAD_Y, 2);
    EXPECT_EQ(bound.getTurns(), 1);
    EXPECT_EQ(turnsText(), "1");
    EXPECT_TRUE(log.contains("[Puzzle] making move- (8, 5) colour: 2"));
    // Cells are numbered row by row, 16 to a row: (8, 5) is 5 * 16 + 8 = 88. No time has passed
    // since the tap, so the static colour changes with the move and not when the folds end.
    EXPECT_EQ(model->getStaticColourAt(SPREAD_Y * 16 + SPREAD_X), 2);
    // The move's own sound plays at full volume; the fold clips play theirs at their durations.
    const auto volumes = playedOf("fold_start");
    // Volume tells the move's sound from the clips of the folds, which share its name: only the
    // move's is played at exactly 1.0.
    EXPECT_EQ(std::count(volumes.begin(), volumes.end(), 1.0), 1);
}

// There are two kinds of refusal. A tap outside the 16 by 10 grid is dropped before it is traced,
// while one on the grid is traced, offered to the model and refused there. Neither is counted nor
// sounded, so the count stays at the 1 of the opening move.
TEST_F(SessionControllerTest, tapsOffTheGridOrRefusedByTheModelMakeNoMove) {
    auto& bound = bindGolden3();
    tap(SPREAD_X, SPREAD_Y, 2);
    // The opening move has played its own sound at 1.0, and the loop expects none at that volume.
    kit::SoundMixer::instance().stopAll();
    // The cell 1 left of the tapped one is folding now; cell 16 is colour 1 and will not fold for a while.
    const struct {
        const char* name;
        int x;
        int y;
        int colour;
        // True for the taps that reach the model, whose trace line is written before the answer is
        // known.
        bool traced;
    } refusals[] = {
        {"column 16", 16, 0, 2, false},
        {"row 10", 0, 10, 2, false},
        {"column -1", -1, 3, 2, false},
        {"row -1", 3, -1, 2, false},
        {"same colour", 0, 1, 1, true},
        {"folding cell", SPREAD_X - 1, SPREAD_Y, 3, true},
        {"blocker colour", 0, 0, 0, true},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Made anew for each case, so that a trace line from one case cannot satisfy the next.
        kit::LogCapture log;
        tap(refusal.x, refusal.y, refusal.colour);
        EXPECT_EQ(bound.getTurns(), 1);
        EXPECT_EQ(turnsText(), "1");
        EXPECT_EQ(log.contains("[Puzzle] making move-"), refusal.traced);
        const auto volumes = playedOf("fold_start");
        EXPECT_EQ(std::count(volumes.begin(), volumes.end(), 1.0), 0);
    }
}

// At the end the count equals gold, just as in the next test, but here the puzzle is won. The
// folds that run out afterwards must not turn the prize to silver.
TEST_F(SessionControllerTest, winningOnTheGoldMoveKeepsGold) {
    auto& bound = bindGolden3();
    for (int move = 1; move <= 3; ++move) playSingle(move);
    // The report comes within the third tap, before any time has passed.
    EXPECT_EQ(sceneLines(), std::vector<std::string>{"onCompletePuzzle colour 1"});
    EXPECT_EQ(bound.getTurns(), 3);
    advance(5);
    EXPECT_EQ(prizeShown(), pelk::Prize::GOLD);
    EXPECT_EQ(targetText(), "3");
    // With the win there is no prize left to aim for, although the view goes on showing the gold
    // that was earned.
    EXPECT_EQ(bound.currentAimPrize, pelk::Prize::NONE);
}

// A done test that finds the count at gold and no win gives silver. Such tests come with a move,
// before that move is counted, and again when the folds have run out. Move 3 is tested at a count
// of 2 and keeps gold; the test after its folds sees 3 and switches.
TEST_F(SessionControllerTest, theGoldMovesFoldsRunningOutWithoutAWinShowSilver) {
    auto& bound = bindGolden3();
    playSingle(1);
    playSingle(2);
    // A third move that cannot win: it starts a spread in colour 3 and leaves the single in column
    // 4 as it was.
    tap(SPREAD_X, SPREAD_Y, 3);
    EXPECT_EQ(bound.getTurns(), 3);
    // Move 3's own done test came before it was counted.
    EXPECT_EQ(prizeShown(), pelk::Prize::GOLD);
    // Half a second is too short for the spread to end, so no further done test has come yet.
    advance(0.5);
    EXPECT_EQ(prizeShown(), pelk::Prize::GOLD);
    advance(10);
    EXPECT_FALSE(model->isTransitioning());
    EXPECT_EQ(prizeShown(), pelk::Prize::SILVER);
    EXPECT_EQ(targetText(), "4");
    EXPECT_EQ(bound.currentAimPrize, pelk::Prize::SILVER);
    EXPECT_TRUE(sceneLines().empty());
}

// The switch need not wait for the folds. The done test of move 4 runs while the count still
// stands at 3, which is gold, so it brings silver before move 4 itself is counted.
TEST_F(SessionControllerTest, aFourthMoveDuringTheThirdsFoldsShowsSilverAtItsOwnDoneTest) {
    auto& bound = bindGolden3();
    playSingle(1);
    playSingle(2);
    tap(SPREAD_X, SPREAD_Y, 3);
    ASSERT_TRUE(model->isTransitioning());
    std::vector<pelk::Prize> prizeAtDoneTests;
    const auto recordPrize = kit::Listener::fromFunction([&](kit::Event&) { prizeAtDoneTests.push_back(prizeShown()); });
    model->addEventListener(PuzzleGridMVEvent::DONE_TURNS, recordPrize);
    // Cell 4 still holds its own colour, away from the spread.
    tap(4, 0, 2);
    EXPECT_EQ(bound.getTurns(), 4);
    EXPECT_EQ(prizeShown(), pelk::Prize::SILVER);
    // The switch came within the move's own done test, which the controller hears first.
    EXPECT_EQ(prizeAtDoneTests, std::vector<pelk::Prize>{pelk::Prize::SILVER});
}

// checkTurnsLogo and the done test draw the line differently. With gold at 3, a resumed count of 5
// gives silver directly, while a count of 3 may still belong to a winning move and keeps gold
// until a done test comes without a win.
TEST_F(SessionControllerTest, aResumedCountAboveGoldShowsSilverAtOnceAndOneEqualToGoldWaitsForTheNextDoneTest) {
    auto& above = bindGolden3();
    above.setTurns(5);
    above.checkTurnsLogo();
    EXPECT_EQ(prizeShown(), pelk::Prize::SILVER);
    EXPECT_EQ(turnsText(), "5");

    // The first controller is let go before the second session takes over view, model and
    // controller. The reference "above" is not used from here on.
    controller->dispose();
    makeView();
    auto& equal = bindGolden3();
    equal.setTurns(3);
    equal.checkTurnsLogo();
    EXPECT_EQ(prizeShown(), pelk::Prize::GOLD);
    // Sent by hand in place of the one that a move or the end of the folds would bring, so that
    // the count stays at exactly 3.
    PuzzleGridMVEvent doneTest(PuzzleGridMVEvent::DONE_TURNS);
    model->dispatchEvent(doneTest);
    EXPECT_EQ(prizeShown(), pelk::Prize::SILVER);
    EXPECT_EQ(targetText(), "4");
}

// A win closes the session at several levels: the view stops taking touches, the container of the
// running folds is hidden, and the controller itself ignores moves and restarts. The last matters
// because events can reach it without a touch.
TEST_F(SessionControllerTest, theWinIsReportedOnceAndThenTheScreenTakesNoTouch) {
    auto& bound = bindGolden3();
    tap(SPREAD_X, SPREAD_Y, 2);
    advance(10);
    // Only two singles are left (cell 0 is colour 2 already); the second wins while a press shadow still runs.
    tap(2, 0, 2);
    tap(SPREAD_X, SPREAD_Y, 2);
    EXPECT_TRUE(sceneLines().empty());
    tap(4, 0, 2);
    EXPECT_EQ(sceneLines(), std::vector<std::string>{"onCompletePuzzle colour 2"});
    EXPECT_TRUE(bound.isComplete());
    EXPECT_FALSE(view->touchable());
    EXPECT_FALSE(view->gridView()->transitionContainer()->visible());

    const int turns = bound.getTurns();
    // The second tap on the spread cell is not counted, as that cell is colour 2 already. The
    // three are the spread, column 2 and column 4.
    EXPECT_EQ(turns, 3);
    kit::LogCapture log;
    // Called directly, so the view's touch switch cannot be what stops the move.
    bound.takeMove({3, 3});
    send(PuzzleAreaVCEvent::PRESS_RESET);
    advance(5);
    EXPECT_EQ(bound.getTurns(), turns);
    EXPECT_FALSE(log.contains("making move"));
    EXPECT_EQ(sceneLines().size(), 1u);
}

// The counterpart of the waiting restart below: a single starts no spread, so the scene is asked
// for the refold within the press, with no time advanced.
TEST_F(SessionControllerTest, restartWithNoFoldRunningRefoldsAtOnce) {
    bindGolden3();
    playSingle(1);
    send(PuzzleAreaVCEvent::PRESS_RESET);
    EXPECT_EQ(sceneLines(), std::vector<std::string>{"onTransPuzzle test"});
    // The scene receives the model's own puzzle object, not an equal one.
    EXPECT_EQ(sceneEvents->last, model->puzzleData);
}

// A restart during folds is put off. The model is told to start no new folds, those already
// running are allowed to finish, and the controller sends its one request only when the grid is
// still.
TEST_F(SessionControllerTest, restartDuringFoldsStopsTheSpreadAndRefoldsOnceWhenTheLastFoldEnds) {
    auto& bound = bindGolden3();
    GridEventLog grid(*model);
    tap(SPREAD_X, SPREAD_Y, 2);
    advance(0.4);
    // Taken just before the press. The same number at the end proves that the spread went no
    // further, since without the press it would have gone on.
    const int foldsBefore = grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START);
    send(PuzzleAreaVCEvent::PRESS_RESET);
    EXPECT_TRUE(model->shouldReset);
    EXPECT_TRUE(bound.isResetWaiting());
    EXPECT_TRUE(sceneLines().empty());

    // A second press and a tap change nothing.
    send(PuzzleAreaVCEvent::PRESS_RESET);
    // This cell lies in the far corner, which the spread has not reached, so it is the waiting
    // restart that refuses the tap.
    tap(0, 9, 3);
    EXPECT_EQ(bound.getTurns(), 1);

    // Starts as true so that the check below also fails if the listener is never called.
    bool wasFolding = true;
    controller->addEventListener(PuzzleGridCSEvent::TRANS_PUZZLE, kit::Listener::fromFunction([&](kit::Event&) {
                                     wasFolding = model->isTransitioning();
                                 }));
    advance(10);
    EXPECT_EQ(grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START), foldsBefore);
    EXPECT_EQ(sceneLines(), std::vector<std::string>{"onTransPuzzle test"});
    EXPECT_FALSE(wasFolding);
    EXPECT_FALSE(bound.isResetWaiting());
}

TEST_F(SessionControllerTest, restartAfterTheWinDoesNothing) {
    auto& bound = bindGolden3();
    for (int move = 1; move <= 3; ++move) playSingle(move);
    // Takes out the line of the win, so that whatever stands there afterwards comes from the
    // restart.
    sceneEvents->lines.clear();
    bound.resetPuzzle();
    send(PuzzleAreaVCEvent::PRESS_RESET);
    EXPECT_TRUE(sceneLines().empty());
    EXPECT_FALSE(model->shouldReset);
}

// The hint stage sent depends on whether the player has touched the grid: 0 before the first tap
// and -1 after it. A pick changes the palette's model and sends the scene nothing.
TEST_F(SessionControllerTest, hintHomeAndPalettePressesReachTheSceneAndThePalette) {
    bindGolden3();
    send(PuzzleAreaVCEvent::PRESS_HINT);
    // Even a refused tap marks the attempt as touched.
    tap(0, 1, 1);
    send(PuzzleAreaVCEvent::PRESS_HINT);
    send(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(sceneLines(), (std::vector<std::string>{"shHntSel 0", "shHntSel -1", "onGotoLvlSel"}));
    pick(3);
    EXPECT_EQ(palette->currentColour, 3);
    // Chooses colour 0, the blocker, which the model refuses as a move but which can be painted in
    // edit mode.
    controller->onDebugSetBlock();
    EXPECT_EQ(palette->currentColour, 0);
}

// Each sender fills only its event's own fields: as the area view, the palette view and the controller send them
// in play, the others keep their defaults, and none bubbles or carries the kit's data.
TEST_F(SessionControllerTest, asSentTheEventsCarryOnlyTheirOwnFields) {
    bindGolden3();
    std::vector<std::string> sent;
    // Writes an event as its type followed by whatever it carries. Fields that belong to the type
    // are written with their values; a field that should have kept its default adds a "with ..."
    // text, which makes the comparison at the end fail.
    const auto record = kit::Listener::fromFunction([&sent](kit::Event& event) {
        std::string line = event.type();
        if (auto* area = dynamic_cast<PuzzleAreaVCEvent*>(&event)) {
            if (event.type() == PuzzleAreaVCEvent::TOUCH_DOWN) {
                line += " " + std::to_string(static_cast<int>(area->point.x)) + "," +
                        std::to_string(static_cast<int>(area->point.y));
            } else if (area->point.x != 0 || area->point.y != 0) {
                line += " with a point";
            }
            if (area->colour != 0) line += " with a colour";
        } else if (auto* press = dynamic_cast<PuzzlePallettVCEvent*>(&event)) {
            line += " " + std::to_string(press->colour);
        } else if (auto* scene = dynamic_cast<PuzzleGridCSEvent*>(&event)) {
            if (scene->puzzleData) line += " " + scene->puzzleData->name;
            if (scene->point) line += " with a point";
            if (scene->menu) line += " with a menu";
            if (scene->stage != 0) line += " with a stage";
            // A completed puzzle always names its colour, even if that were 0. On any other scene
            // event a colour is a stray field.
            if (event.type() == PuzzleGridCSEvent::COMPLETE_PUZZLE) {
                line += " colour " + std::to_string(scene->colour);
            } else if (scene->colour != 0) {
                line += " with a colour";
            }
        } else if (auto* hint = dynamic_cast<HintEvent*>(&event)) {
            line += " " + std::to_string(hint->hintStage);
        }
        if (event.bubbles()) line += " bubbling";
        if (event.data().has_value()) line += " with data";
        sent.push_back(line);
    });
    for (const char* type : {PuzzleAreaVCEvent::TOUCH_DOWN, PuzzleAreaVCEvent::PRESS_HINT,
                             PuzzleAreaVCEvent::PRESS_RESET, PuzzleAreaVCEvent::PRESS_HOME}) {
        view->addEventListener(type, record);
    }
    view->pallettView()->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT, record);
    for (const char* type : {HintEvent::SHOW_HINT_SELECT, PuzzleGridCSEvent::TRANS_PUZZLE,
                             PuzzleGridCSEvent::GOTO_LEVEL_SELECT, PuzzleGridCSEvent::COMPLETE_PUZZLE}) {
        controller->addEventListener(type, record);
    }
    // The taps that follow go to real positions on buttons, strip and cells, so the view has to
    // finish coming in first.
    view->animIn();
    advance(2);

    tapOn(*view->hintButton());
    const auto& strip = *view->pallettView();
    // Colour 1 is picked last and so is the colour of the cell taps below.
    for (int colour : {2, 1}) {
        const kit::Point at = strip.localToGlobal({strip.getColourXCoord(colour), 50});
        AreaViewTest::tap(at.x, at.y);
    }
    const auto tapCell = [this](int column, int row) {
        // Half a cell is added to land in the middle of the cell rather than on its corner.
        const kit::Point at = onGrid(column + 0.5, row + 0.5);
        AreaViewTest::tap(at.x, at.y);
    };
    // The reset and home presses only send events here, as no scene answers them by replacing the
    // session. The cell tapped now therefore stays colour 1, and the taps on columns 2 and 4
    // finish the puzzle.
    tapCell(0, 0);
    tapOn(*view->resetButton());
    tapOn(*view->homeButton());
    tapCell(2, 0);
    tapCell(4, 0);
    // The controller hears the view before this test does.
    EXPECT_EQ(sent, (std::vector<std::string>{"shHntSel 0", "paPressHint", "onPressPallett 2", "onPressPallett 1",
                                              "onTouchDown 0,0", "onTransPuzzle test", "paPressReset",
                                              "onGotoLvlSel", "paPressHome", "onTouchDown 2,0",
                                              "onCompletePuzzle colour 1", "onTouchDown 4,0"}));
}

// Once a session has been edited, a grid of one colour counts as won in the model, but the
// controller neither reports it nor closes the session. Leaving edit mode does not undo that.
TEST_F(SessionControllerTest, anEditedGridOfOneColourIsNotSolvedAndMovesGoOn) {
    auto& bound = bindGolden3();
    PuzzleMenuVCEvent toggle(PuzzleMenuVCEvent::TOGGLE_EDIT);
    toggle.toggle = true;
    view->dispatchEvent(toggle);
    EXPECT_TRUE(bound.isEditing());

    // Paints count nothing, whether the touch begins or moves.
    pick(1);
    send(PuzzleAreaVCEvent::TOUCH_DOWN, 0, 0);
    send(PuzzleAreaVCEvent::TOUCH_MOVED, 2, 0);
    EXPECT_EQ(model->getStaticColourAt(0), 1);
    EXPECT_EQ(model->getStaticColourAt(2), 1);
    EXPECT_EQ(bound.getTurns(), 0);

    toggle.toggle = false;
    view->dispatchEvent(toggle);
    EXPECT_FALSE(bound.isEditing());
    // The two paints have already dealt with columns 0 and 2, so this single move makes the whole
    // grid colour 1.
    tap(4, 0, 1);
    EXPECT_EQ(bound.getTurns(), 1);
    EXPECT_TRUE(model->isWon);
    EXPECT_TRUE(sceneLines().empty());
    tap(SPREAD_X, SPREAD_Y, 2);
    EXPECT_EQ(bound.getTurns(), 2);
    EXPECT_FALSE(bound.isComplete());
}

// Any touch on the grid in edit mode sets the count back to 0, even where the cell has that colour
// already. Only a touch off the grid leaves it alone.
TEST_F(SessionControllerTest, paintsResetTheCountAndABlankRedrawsTheGridFromBlack) {
    auto& bound = bindGolden3();
    bound.setIsEditing(true);
    EXPECT_TRUE(bound.everInEdit());
    bound.setTurns(4);
    const struct {
        const char* name;
        int x;
        int y;
        int colour;
        int turnsAfter;
        // The colour expected in the cell, or -1 where there is no cell to look at.
        int cellColour;
    } paints[] = {
        {"off the grid keeps the count", 16, 0, 2, 4, -1},
        {"a paint", 5, 5, 2, 0, 2},
        {"a refused paint still resets the count", 5, 5, 2, 0, 2},
        {"the blocker takes the paper away", 6, 5, 0, 0, 0},
    };
    for (const auto& paint : paints) {
        SCOPED_TRACE(paint.name);
        pick(paint.colour);
        send(PuzzleAreaVCEvent::TOUCH_DOWN, paint.x, paint.y);
        EXPECT_EQ(bound.getTurns(), paint.turnsAfter);
        if (paint.cellColour >= 0) {
            EXPECT_EQ(model->getStaticColourAt(paint.y * 16 + paint.x), paint.cellColour);
        }
        // Puts a count other than 0 back, so that the next case can show whether it resets.
        bound.setTurns(4);
    }
    const auto canvas = canvasPixels();
    const auto [blankX, blankY] = GridViewTest::centreOf(5 * 16 + 6);
    EXPECT_EQ(pixel(canvas, blankX, blankY), BLACK);
    const auto [paintedX, paintedY] = GridViewTest::centreOf(5 * 16 + 5);
    // The list of colours starts at colour 1, so colour 2 is entry 1. This neighbour of the
    // blanked cell has to survive the redraw, which shows that the remaining cells are drawn again
    // over the black.
    EXPECT_EQ(pixel(canvas, paintedX, paintedY), SQUARE_COLOURS[1]);
}

TEST_F(SessionControllerTest, savingAndAnEmptyPuzzleAreOpenedAtOnce) {
    bindGolden3();
    // One move makes the model's colours differ from those of the puzzle that was opened, so the
    // comparison below shows that the current state is saved.
    playSingle(1);
    PuzzleMenuVCEvent save(PuzzleMenuVCEvent::SAVE_PUZZLE);
    save.name = "myEdit";
    view->dispatchEvent(save);
    ASSERT_EQ(sceneLines(), std::vector<std::string>{"onForcePuzzle myEdit"});
    const auto saved = Root::assets->getPuzzle("myEdit");
    ASSERT_TRUE(saved);
    // One object is both stored under the new name and handed to the scene.
    EXPECT_EQ(saved, sceneEvents->last);
    EXPECT_EQ(saved->colours(), model->_colours);
    EXPECT_EQ(saved->numColours, 4);
    EXPECT_EQ(saved->theme(), "theme1");

    PuzzleMenuVCEvent empty(PuzzleMenuVCEvent::EMPTY_PUZZLE);
    view->dispatchEvent(empty);
    ASSERT_EQ(sceneLines().size(), 2u);
    ASSERT_TRUE(sceneEvents->last);
    // All 16 * 10 = 160 cells have colour 1.
    EXPECT_EQ(sceneEvents->last->colours(), std::vector<int>(160, 1));
    EXPECT_EQ(sceneEvents->last->theme(), PuzzleData::EMPTY_THEME);
}

// Covers both ways of ending a controller. After dispose the object still exists and can be asked
// for its count; after reset it is gone while model and view live on and keep sending events.
TEST_F(SessionControllerTest, aDisposedOrDestroyedControllerHearsNothing) {
    auto& bound = bindGolden3();
    bound.dispose();
    tap(SPREAD_X, SPREAD_Y, 2);
    send(PuzzleAreaVCEvent::PRESS_RESET);
    send(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(bound.getTurns(), 0);
    EXPECT_EQ(model->getStaticColourAt(SPREAD_Y * 16 + SPREAD_X), 1);

    makeView();
    bindGolden3();
    tap(SPREAD_X, SPREAD_Y, 2);
    // Destroyed in the middle of a spread, so the fold events of the next 10 seconds come when
    // there is no controller to receive them.
    controller.reset();
    advance(10);
    tap(0, 0, 1);
    send(PuzzleAreaVCEvent::PRESS_HINT);
    EXPECT_TRUE(sceneLines().empty());
}

}  // namespace
}  // namespace pelk::test
