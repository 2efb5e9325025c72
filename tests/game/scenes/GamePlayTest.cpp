/*
 * Plays one shipped puzzle, SBL3_Diag, through the puzzle scene by touches, on the MID screen and
 * then on the TALL one. The first test taps in the stored solution and follows each move from the
 * tap through the grid model's events to the turn count, the target prize and the graded result at
 * the host. The second plays part of the solution, presses restart and waits for the refold to
 * end. Time is advanced by the play helpers, so the order of taps, checks and played frames
 * matters throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameSceneSupport.h"
#include "ShippedSceneSupport.h"
#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/PuzzleLister.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Game.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/ScreenshotSupport.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/text/TextField.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {
namespace {

TEST_F(ShippedPuzzleScene, aShippedPuzzleIsPlayedByTouchesFromOpenToItsGradedResult) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        useScreen(*screen);
        open("SBL3_Diag");
        // Held by value for the whole pass, because the solution below is a reference into this
        // puzzle.
        const auto puzzle = scene->gridModel()->puzzleData;
        ASSERT_TRUE(puzzle && puzzle->solution);
        const auto& solution = puzzle->solution->turns;
        // The solution must be exactly as long as gold: that is why the prize can stay GOLD
        // through the last move and the result be PERFECT.
        ASSERT_EQ(static_cast<int>(solution.size()), puzzle->gold);
        auto& view = *scene->puzzleView();
        EXPECT_EQ(view.menuTarget()->text(), std::to_string(puzzle->gold));
        EXPECT_EQ(view.menuTurns()->text(), "0");
        // Once the bar's picture is cached, the whole screen costs at most 8 draw calls a frame.
        auto target = kit::RenderTexture::create(640, height, false);
        target->draw(*stage);
        // The first draw fills the cache, so the counter is reset between the two draws and only
        // the second is measured.
        painter->resetStatistics();
        target->draw(*stage);
        EXPECT_LE(painter->statistics().drawCalls, 8);
        // The grid view is gone once the fold-down starts.
        const kit::Point corner = view.gridView()->localToGlobal({0.5, 0.5});

        GridEventLog grid(*scene->gridModel());
        int moves = 0;
        for (const auto& turn : solution) {
            SCOPED_TRACE("move " + std::to_string(turn.turnNumber));
            // Emptied before the taps, so that the counts below belong to this move alone.
            grid.entries.clear();
            tapColour(static_cast<int>(turn.colour));
            EXPECT_EQ(scene->paletteModel()->currentColour, static_cast<int>(turn.colour));
            tapCell(static_cast<int>(turn.x), static_cast<int>(turn.y));
            ++moves;
            // The turn counts at the tap itself; no fold has been played yet.
            EXPECT_EQ(scene->gridController()->getTurns(), moves);
            EXPECT_EQ(view.menuTurns()->text(), std::to_string(moves));
            // Only the tapped cell changed at once; its neighbours fold.
            EXPECT_EQ(grid.count(PuzzleGridMVEvent::UPDATE_CELL), 1);
            EXPECT_GT(grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START), 0);
            if (turn.turnNumber == 2) {
                play(0.35);
                screenshot("scene_mid_move_" + std::string(screen->name));
            }
            playUntilStill();
            // Every fold set its own cell.
            const int folds = grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START);
            EXPECT_EQ(grid.count(PuzzleGridMVEvent::UPDATE_CELL), 1 + folds);
            play(0.2);
            EXPECT_EQ(view.currentTargetPrize(), pelk::Prize::GOLD);
        }

        EXPECT_EQ(host->completes, 1);
        EXPECT_FALSE(view.touchable());
        // A touch where the grid was must not count as another turn.
        tapAt(corner);
        EXPECT_EQ(scene->gridController()->getTurns(), moves);
        // Long enough for the result to arrive: GameTest.cpp measures about 2.9 s without a slide
        // and 4.2 s with one.
        play(5);
        EXPECT_EQ(host->completes, 1);
        ASSERT_EQ(host->results.size(), 1u);
        EXPECT_EQ(host->results[0].stage, "B");
        EXPECT_EQ(host->results[0].puzzle, "SBL3_Diag");
        EXPECT_EQ(host->results[0].reward, pelk::Reward::PERFECT);
        EXPECT_EQ(host->results[0].moves, moves);
        // A perfect first result of a staged puzzle stays for the host to shrink.
        EXPECT_EQ(view.x(), 0);
    }
}

TEST_F(ShippedPuzzleScene, theRestartButtonRefoldsTheGridIntoTheStartingColours) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        useScreen(*screen);
        open("SBL3_Diag");
        const auto puzzle = scene->gridModel()->puzzleData;
        // Three of the four solution moves, so that most of the grid has a colour to fold back from.
        for (int move = 0; move < 3; ++move) {
            const auto& turn = puzzle->solution->turns[static_cast<std::size_t>(move)];
            tapColour(static_cast<int>(turn.colour));
            tapCell(static_cast<int>(turn.x), static_cast<int>(turn.y));
            playUntilStill();
        }
        tapOn(*scene->puzzleView()->resetButton());
        pump();
        ASSERT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
        const auto& clips = *scene->puzzleView()->gridView()->transitionContainer();
        // Waits frame by frame for ten folding clips at once, so the picture shows a busy refold.
        // The limit of 300 frames, 5 s, turns a refold that never gets there into a failed check
        // instead of an endless loop.
        for (int frame = 0; frame < 60 * 5 && clips.numChildren() < 10; ++frame) play(1.0 / 60);
        EXPECT_GE(clips.numChildren(), 10);
        screenshot("scene_mid_refold_" + std::string(screen->name));
        // At most 1200 frames, 20 s; the assertion after the loop tells a finished refold from one
        // that ran out of time.
        for (int frame = 0; frame < 60 * 20 && scene->displayState() != Game::DisplayState::PUZZLE;
             ++frame) {
            play(1.0 / 60);
        }
        ASSERT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
        EXPECT_EQ(scene->gridModel()->_colours, puzzle->colours());
        EXPECT_EQ(scene->gridController()->getTurns(), 0);
        EXPECT_EQ(scene->puzzleView()->menuTurns()->text(), "0");
    }
}

}  // namespace
}  // namespace pelk::test
