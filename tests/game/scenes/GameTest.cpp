/*
 * Checks the life of an attempt in the puzzle scene: how it is forced, refolded, solved, graded,
 * timed, edited and left. The tests send view events or call the scene directly, then read its
 * state, the host stub's records, the recording platform or the analytics log. Work that waits for
 * the run loop, such as wiring a puzzle or starting a refold, shows only after turn(), and
 * animated work only after play(). Two clocks are in use: puzzle times come from clock.now in
 * milliseconds, which turn() moves on by one, while grading, folds and slides follow the Juggler
 * in seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameSceneSupport.h"
#include "game/controllers/PuzzleGridTransitionController.h"
#include "game/data/GameTimeRecorder.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTransitionModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/display/Image.h"
#include "kit/text/TextField.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

TEST_F(GameSceneTest, aForcedPuzzleIsWiredOnALaterTurnAndReportedReadyOnce) {
    scene = std::make_shared<ProbeGame>();
    EXPECT_TRUE(GameState::instance().getAchievementAlreadyReported("test1"));
    EXPECT_EQ(scene->puzzleView()->parent(), scene.get());
    EXPECT_FALSE(scene->gridModel()->puzzleData);
    const auto puzzle = stagedPuzzle("D1");
    // Forcing only queues the work: until the run loop turns there is no callback, no puzzle state
    // and no controller.
    scene->forcePuzzle(puzzle, [this](Game&) { ++readies; });
    EXPECT_EQ(readies, 0);
    EXPECT_EQ(scene->displayState(), Game::DisplayState::NONE);
    EXPECT_FALSE(scene->gridController());

    turn();
    // One turn is enough for the ready step; the second shows that the callback is not repeated.
    turn();
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    ASSERT_TRUE(session());
    EXPECT_TRUE(std::dynamic_pointer_cast<GridPuzzleModel>(scene->gridModel()));
    EXPECT_EQ(scene->gridModel()->puzzleData, puzzle);
    EXPECT_EQ(scene->puzzleView()->puzzle(), puzzle);
    EXPECT_EQ(scene->puzzleView()->gridView()->model(), scene->gridModel());
    EXPECT_EQ(scene->puzzleView()->pallettView()->model(), scene->paletteModel());
    EXPECT_EQ(session()->getTurns(), 0);
}

TEST_F(GameSceneTest, aPuzzleOfAnUnknownThemeIsShownInTheDefaultThemeAndLoggedOnce) {
    // Must exist before the scene opens, so that it covers both the first attempt and the one
    // after the refold.
    kit::LogCapture log;
    open(gradedPuzzle(threeSinglesGrid(), 3, 4, "mine", "themeOfAPlayersOwn"));
    ASSERT_EQ(readies, 1);
    ASSERT_TRUE(scene->puzzleView()->pallettView()->theme());
    EXPECT_EQ(scene->puzzleView()->pallettView()->theme()->name, PuzzleData::DEFAULT_THEME);
    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    EXPECT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    playRefold();
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts the log lines that name the theme.
    for (const auto& line : log.lines()) lines += line.find("themeOfAPlayersOwn") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(GameSceneTest, theFirstStartOfAStagedPuzzleIsLoggedOnceAndLeavesOneMillisecond) {
    const auto puzzle = stagedPuzzle("D1");
    open(puzzle);
    EXPECT_EQ(analyticsLines(), std::vector<std::string>{"First Start: D1"});
    EXPECT_EQ(GameState::instance().getTotalLevelTime("D1"), 1);
    // Neither a restart nor a new scene with the same puzzle is a first start, so the log keeps
    // its single line.
    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    playRefold();
    open(puzzle);
    EXPECT_EQ(analyticsLines().size(), 1u);

    // A puzzle no stage holds is not counted, but it is marked all the same.
    open(gradedPuzzle(threeSinglesGrid(), 3, 4, "spare"));
    EXPECT_EQ(analyticsLines().size(), 1u);
    EXPECT_EQ(GameState::instance().getTotalLevelTime("spare"), 1);

    // Neither is a puzzle with a result.
    GameState::instance().setLevelDone("D2", 5, false);
    open(stagedPuzzle("D2"));
    EXPECT_EQ(analyticsLines().size(), 1u);
    // Unlike the spare puzzle, one with a result does not even get the millisecond mark.
    EXPECT_EQ(GameState::instance().getTotalLevelTime("D2"), 0);
}

TEST_F(GameSceneTest, aRestartRefoldsFromTheCentreIntoAFreshAttemptKeepingThePick) {
    const auto puzzle = stagedPuzzle("D1");
    open(puzzle);
    tap(SPREAD_X, SPREAD_Y, 3);
    // Lets the spread from the tapped cell finish, so the refold has a settled grid to start from.
    play(10);
    // Holding the first controller keeps its address from being used again, so the later
    // comparison really tells two attempts apart.
    const auto first = scene->gridController();
    EXPECT_EQ(first->getTurns(), 1);
    // Two presses before the atlas is in: one refold, from the grid as it was played.
    press(PuzzleAreaVCEvent::PRESS_RESET);
    press(PuzzleAreaVCEvent::PRESS_RESET);
    EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    turn();
    EXPECT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    ASSERT_TRUE(std::dynamic_pointer_cast<PuzzleGridTransitionController>(scene->gridController()));
    const auto refold = std::dynamic_pointer_cast<GridTransitionModel>(scene->gridModel());
    ASSERT_TRUE(refold);
    // The seed is refolded at once; the grid is left as it was played.
    EXPECT_EQ(refold->_colours[5 * 16 + 8], 0);
    EXPECT_EQ(refold->puzzleData->colours()[5 * 16 + 8], 3);
    EXPECT_EQ(refold->nextPuzzleData, puzzle);

    playRefold();
    ASSERT_TRUE(session());
    EXPECT_NE(scene->gridController(), first);
    EXPECT_EQ(session()->getTurns(), 0);
    EXPECT_EQ(scene->puzzleView()->currentTargetPrize(), pelk::Prize::GOLD);
    EXPECT_EQ(scene->gridModel()->_colours, puzzle->colours());
    EXPECT_EQ(scene->gridModel()->hintStage, 0);
    // The turns, the prize and the hint stage start afresh, but the colour picked before the
    // restart stays chosen.
    EXPECT_EQ(scene->paletteModel()->currentColour, 3);
}

// On a bar with a stage title, every attempt shows the stage's letter and the puzzle's place in it, counted from
// 1; a puzzle that no stage holds leaves the title as it was.
TEST_F(GameSceneTest, theBarShowsTheStageLetterAndThePlaceOfEachAttemptsPuzzle) {
    std::string session = MID_SESSION;
    // The two title items go in just before the last closing tag, and the layout is replaced
    // before the first scene opens.
    session.insert(session.rfind("</LayoutData>"), R"(<item name="menu_levelTitle" x="0" y="27"/>
        <item name="menu_levelNum" x="60" y="0" width="56" height="56" scaleX="30"/>)");
    Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(session.c_str()));
    for (const char* stageName : {"C", "D", "E"}) {
        // Each letter gets a texture of its own; the pictures are alike, so the check below tells
        // letters apart by texture and not by looks.
        Root::assets->addTexture(std::string("stageLetterCircle") + stageName, solidTexture(56, 56, 0xFF802020));
    }
    // The letter's image and the place, or nothing.
    const auto title = [this] {
        const auto& holder = scene->puzzleView()->menuTitleSprite();
        // A complete title is exactly two children, the letter first and the place second; the
        // casts below rely on that order.
        if (!holder || holder->numChildren() != 2) return std::string("none");
        const auto letter = std::dynamic_pointer_cast<kit::Image>(holder->getChildAt(0));
        const auto place = std::dynamic_pointer_cast<kit::TextField>(holder->getChildAt(1));
        if (!letter || !place) return std::string("none");
        for (const char* stageName : {"C", "D", "E"}) {
            if (letter->texture() == Root::assets->getTexture(std::string("stageLetterCircle") + stageName)) {
                // The parentheses make the inner sum a std::string first; without them two plain
                // character pointers would be added, which does not compile.
                return stageName + (" " + place->text());
            }
        }
        return "another letter " + place->text();
    };
    const struct {
        const char* puzzle;
        const char* shown;
    } cases[] = {{"C1", "C 1"}, {"D4", "D 4"}, {"E9", "E 9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.puzzle);
        open(stagedPuzzle(c.puzzle));
        EXPECT_EQ(title(), c.shown);
        press(PuzzleAreaVCEvent::PRESS_RESET);
        turn();
        playRefold();
        EXPECT_EQ(title(), c.shown);
    }
    // Forced on the scene already open, because open() would build a new one and there would be no
    // earlier title to keep.
    scene->forcePuzzle(gradedPuzzle(threeSinglesGrid(), 3, 4, "spare"));
    turn();
    turn();
    ASSERT_EQ(scene->gridModel()->puzzleData->name, "spare");
    EXPECT_EQ(title(), "E 9");
}

TEST_F(GameSceneTest, duringARefoldRestartHintAndAnotherRefoldDoNothingWhileHomeLeaves) {
    const auto puzzle = stagedPuzzle("D1");
    open(puzzle);
    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    ASSERT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    const auto refoldController = scene->gridController();
    const auto refoldModel = scene->gridModel();
    press(PuzzleAreaVCEvent::PRESS_RESET);
    press(PuzzleAreaVCEvent::PRESS_HINT);
    tap(0, 0, 2);
    PuzzleGridCSEvent another(PuzzleGridCSEvent::TRANS_PUZZLE);
    another.puzzleData = stagedPuzzle("D2");
    // Even a request from the running refold's own controller must not start a second refold, here
    // towards D2.
    refoldController->dispatchEvent(another);
    // Gives a request that was wrongly accepted the turns it would need to show.
    play(0.2);
    EXPECT_EQ(scene->gridController(), refoldController);
    EXPECT_EQ(scene->gridModel(), refoldModel);
    // The tap tried to pick colour 2; the pick is still 1.
    EXPECT_EQ(scene->paletteModel()->currentColour, 1);

    press(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(host->discards, 1);
    // The discard stopped the refold with its model.
    play(20);
    EXPECT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    EXPECT_FALSE(refoldModel->isEnabled());
}

TEST_F(GameSceneTest, aSolvedPuzzleIsGradedAndEitherStaysForTheShrinkOrSlidesAway) {
    // With gold 3 and silver 4, 3 moves are PERFECT, 4 are PASSED and 5 are NOT_PASSED. The view
    // stays only for a staged puzzle that passed and is no worse than its best: with a best of 5,
    // another 5 stays, but 6 slides away although it is within gold 6. A best of 0 means that none
    // is stored.
    const struct {
        const char* name;
        bool staged;
        int gold;
        int silver;
        int best;
        int moves;
        pelk::Reward reward;
        bool slides;
    } cases[] = {
        {"gold 3 in 3", true, 3, 4, 0, 3, pelk::Reward::PERFECT, false},
        {"gold 3 in 4", true, 3, 4, 0, 4, pelk::Reward::PASSED, false},
        {"gold 3 in 5 fails", true, 3, 4, 0, 5, pelk::Reward::NOT_PASSED, true},
        {"equal to the best", true, 6, 8, 5, 5, pelk::Reward::PERFECT, false},
        {"worse than the best, still perfect", true, 6, 8, 5, 6, pelk::Reward::PERFECT, true},
        {"no stage", false, 3, 4, 0, 3, pelk::Reward::PERFECT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.staged ? "E1" : "spare";
        // The staged cases share the name E1, so a best left from one case would change whether
        // the next one slides.
        GameState::resetInstance();
        if (c.best) GameState::instance().setLevelDone(name, c.best, false);
        const auto puzzle = c.staged ? stagedPuzzle(name, c.gold, c.silver)
                                     : gradedPuzzle(threeSinglesGrid(), c.gold, c.silver, name);
        open(puzzle);
        // The move count is set directly, so a case can be graded without playing the grid.
        scene->gridController()->setTurns(c.moves);
        host->results.clear();
        const double start = kit::Juggler::instance().elapsedTime();
        const auto graded = scene->gridModel();
        // Called on the scene itself and not through the host, with a callback that notes the
        // Juggler's time of arrival.
        scene->animOutComplete([this](std::shared_ptr<const StageData> stage, std::shared_ptr<PuzzleData> done,
                                      pelk::Reward reward, int moves) {
            host->results.push_back({stage ? stage->name : "none", done->name, reward, moves,
                                     kit::Juggler::instance().elapsedTime()});
        });
        // Still inside the 0.3 s wait before the grading, so the model must be running; it is
        // switched off later.
        play(0.25);
        EXPECT_TRUE(graded->isEnabled());
        play(6);
        EXPECT_FALSE(graded->isEnabled());
        ASSERT_EQ(host->results.size(), 1u);
        const auto& result = host->results.front();
        EXPECT_EQ(result.stage, c.staged ? "E" : "none");
        EXPECT_EQ(result.puzzle, name);
        EXPECT_EQ(result.reward, c.reward);
        EXPECT_EQ(result.moves, c.moves);
        // The fold-down ends 2.62 s after the grading; a slide takes 0.3 s of wait and 1 s of travel more.
        const double after = result.atSeconds - start;
        if (c.slides) {
            // 0.3 + 2.62 + 1.3 = 4.22 s with a slide and 2.92 s without. The tolerance of 0.05 s
            // is three frames.
            EXPECT_NEAR(after, 0.3 + 2.62 + 1.3, 0.05);
            EXPECT_DOUBLE_EQ(scene->puzzleView()->x(), AutoSizer::instance().width());
        } else {
            EXPECT_NEAR(after, 0.3 + 2.62, 0.05);
            EXPECT_DOUBLE_EQ(scene->puzzleView()->x(), 0);
        }
    }
}

TEST_F(GameSceneTest, aFastPerfectOnStageDOrEEarnsTheZenAchievement) {
    // The time must be below 10000 ms: 9999 earns it and 10000 does not. Stage C never earns it
    // here, and with gold 2 the three moves are one too many for a perfect result.
    const struct {
        const char* stage;
        int gold;
        double milliseconds;
        bool earned;
    } cases[] = {
        {"D", 3, 9999, true}, {"E", 3, 9999, true}, {"D", 3, 10000, false}, {"C", 3, 500, false},
        {"D", 2, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " in " + std::to_string(c.milliseconds));
        platform->submitted.clear();
        const std::string name = std::string(c.stage) + "3";
        open(stagedPuzzle(name, c.gold, 4));
        // The attempt's time runs from 1 ms before the clock that open() leaves, because open()
        // ends with a turn. For 9999 the clock is put at started + 9999, and the scene must report
        // exactly 9999.
        const double started = clock.now - 1;
        clock.now = started + c.milliseconds;
        solveInThree();
        EXPECT_EQ(host->completes, 1);
        // The host outlives the scene of each case, so its count is cleared for the next one.
        host->completes = 0;
        EXPECT_DOUBLE_EQ(scene->lastPuzzleTime(), c.milliseconds);
        // The achievement goes out with the grading, 0.3 s after the win, so the check has to wait
        // a little longer than that.
        play(0.4);
        const bool submitted = std::count(platform->submitted.begin(), platform->submitted.end(), "zen_1") > 0;
        EXPECT_EQ(submitted, c.earned);
    }
}

TEST_F(GameSceneTest, aRestartDropsTheAbandonedAttemptsTimeAndOnlyTheHomeButtonAddsALeftOne) {
    const auto puzzle = stagedPuzzle("D1");
    open(puzzle);
    clock.now += 8000;
    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    playRefold();
    const double restarted = clock.now - 1;
    clock.now = restarted + 3000;
    solveInThree();
    EXPECT_DOUBLE_EQ(scene->lastPuzzleTime(), 3000);
    // The 1 is the mark of the first start and 3000 is the second attempt; the 8000 ms before the
    // restart are gone.
    EXPECT_EQ(GameState::instance().getTotalLevelTime("D1"), 1 + 3000);
    play(0.4);
    // Had the abandoned time been kept, 8000 + 3000 = 11000 ms would be over the limit of 10000.
    EXPECT_EQ(std::count(platform->submitted.begin(), platform->submitted.end(), "zen_1"), 1);

    open(stagedPuzzle("D2"));
    clock.now = clock.now - 1 + 4000;
    press(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(host->discards, 1);
    // Leaving by Home adds the 4000 ms of the unfinished attempt to the 1 ms mark.
    EXPECT_EQ(GameState::instance().getTotalLevelTime("D2"), 1 + 4000);

    // A discard the host starts itself (the Back key) adds nothing.
    open(stagedPuzzle("D3"));
    clock.now += 4000;
    scene->animOutDiscard();
    EXPECT_EQ(GameState::instance().getTotalLevelTime("D3"), 1);
}

TEST_F(GameSceneTest, editModeSurvivesRestartsAndRefoldsAndAnEditedGridIsNeverSolved) {
    open(stagedPuzzle("D1"));
    PuzzleMenuVCEvent edit(PuzzleMenuVCEvent::TOGGLE_EDIT);
    edit.toggle = true;
    scene->puzzleView()->dispatchEvent(edit);
    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    ASSERT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    // Edit mode has to pass through two changes of controller, from the session to the refold and
    // from there to the new session.
    EXPECT_TRUE(scene->gridController()->isEditing());
    playRefold();
    ASSERT_TRUE(session());
    EXPECT_TRUE(session()->isEditing());
    EXPECT_TRUE(session()->everInEdit());

    // Paint the singles over, then the grid is one colour.
    for (int x : {0, 2, 4}) tap(x, 0, 1);
    // Taps in edit mode paint cells and are not counted as turns.
    EXPECT_EQ(session()->getTurns(), 0);
    EXPECT_EQ(scene->gridModel()->getStaticColourAt(4), 1);
    edit.toggle = false;
    scene->puzzleView()->dispatchEvent(edit);
    // The grid is now all colour 1, so this one ordinary tap turns it all to 2. The model counts
    // as won and the turn is counted, yet the host is not told, because the attempt was edited
    // earlier.
    tap(SPREAD_X, SPREAD_Y, 2);
    play(10);
    EXPECT_TRUE(scene->gridModel()->isWon);
    EXPECT_EQ(host->completes, 0);
    EXPECT_EQ(session()->getTurns(), 1);
}

TEST_F(GameSceneTest, theEditorsSavedAndEmptyPuzzlesOpenAtOnceWithoutARefold) {
    open(stagedPuzzle("D1"));
    PuzzleMenuVCEvent empty(PuzzleMenuVCEvent::EMPTY_PUZZLE);
    scene->puzzleView()->dispatchEvent(empty);
    // One turn is enough, and the state is PUZZLE straight away where a restart would show
    // TRANSITION.
    turn();
    EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    ASSERT_TRUE(session());
    EXPECT_EQ(scene->gridModel()->_colours, std::vector<int>(160, 1));
    // Its "theme9" is drawn in the default theme.
    EXPECT_EQ(scene->puzzleView()->pallettView()->theme()->name, PuzzleData::DEFAULT_THEME);
    // The ready callback was the host's alone.
    EXPECT_EQ(readies, 1);
}

TEST_F(GameSceneTest, theRatingCheckFollowsEveryReadyStepAndSkipsADisposedScene) {
    open(stagedPuzzle("D1"));
    // The check comes about 1 s after the ready step: not yet at 0.95 s, but done at 1.05 s.
    play(0.95);
    EXPECT_EQ(scene->ratingChecks, 0);
    play(0.1);
    EXPECT_EQ(scene->ratingChecks, 1);
    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    playRefold();
    play(1.05);
    EXPECT_EQ(scene->ratingChecks, 2);

    press(PuzzleAreaVCEvent::PRESS_RESET);
    turn();
    playRefold();
    // Disposed while the third attempt's check is still pending, so the count must stay at 2.
    scene->dispose();
    play(2);
    EXPECT_EQ(scene->ratingChecks, 2);

    // A scene destroyed with its check pending is never reached.
    open(stagedPuzzle("D2"));
    // The host holds the scene as its child, so it has to let go before the reset below can
    // destroy the scene.
    scene->removeFromParent();
    scene->dispose();
    scene.reset();
    // No scene is left to count on; the test is that the time of the pending check passes without
    // trouble.
    play(2);
}

TEST_F(GameSceneTest, hintAndTutorialCallsComeWhereThePuzzleIsForcedSolvedOrLeft) {
    open(stagedPuzzle("D1"));
    EXPECT_EQ(scene->hintBoxesClosed, 1);
    EXPECT_EQ(scene->hintResetRequestsTaken, 1);
    // The hint button closes what the popup slot holds before it opens a menu.
    press(PuzzleAreaVCEvent::PRESS_HINT);
    EXPECT_EQ(scene->hintBoxesClosed, 2);
    press(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(scene->hintBoxesClosed, 3);
    EXPECT_EQ(scene->stickersSentAway, 1);

    // A new scene starts its counters at 0: forcing the puzzle closes the hint box once and
    // solving it once more, which makes 2.
    open(stagedPuzzle("D2"));
    solveInThree();
    EXPECT_EQ(scene->hintBoxesClosed, 2);
    EXPECT_EQ(scene->stickersSentAway, 1);
}

TEST_F(GameSceneTest, noAttemptStartsOnceTheSceneIsLeavingOrDisposed) {
    open(stagedPuzzle("D1"));
    const auto attempt = scene->gridController();
    // A restart waits for its atlas while the player leaves.
    press(PuzzleAreaVCEvent::PRESS_RESET);
    press(PuzzleAreaVCEvent::PRESS_HOME);
    EXPECT_EQ(host->discards, 1);
    EXPECT_FALSE(scene->puzzleView()->gridView());
    // More than enough turns for the atlas to arrive; the waiting restart must then be dropped,
    // leaving the old controller and state.
    play(1);
    EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    EXPECT_EQ(scene->gridController(), attempt);

    // Built by hand, because open() would run the very turn that starts the attempt.
    scene = std::make_shared<ProbeGame>();
    scene->forcePuzzle(stagedPuzzle("D2"), [this](Game&) { ++readies; });
    // The open() above left this at 1; the new callback cannot have run yet, as it waits for a
    // turn.
    readies = 0;
    scene->dispose();
    // A second dispose must do no harm: open() and TearDown() also dispose scenes that a test has
    // already disposed.
    scene->dispose();
    play(1);
    EXPECT_EQ(readies, 0);
    EXPECT_EQ(scene->displayState(), Game::DisplayState::NONE);
    EXPECT_FALSE(scene->gridController());
}

}  // namespace
}  // namespace pelk::test
