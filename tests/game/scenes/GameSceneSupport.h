#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/controllers/ControllerSupport.h"
#include "game/controllers/PuzzleGridSessionController.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "game/model/ProgressWorld.h"
#include "game/scenes/Game.h"
#include "game/scenes/PuzzleHost.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Sprite.h"
#include "kit/service/Analytics.h"

namespace pelk::test {

// The menu scene's side of the contract: it shows the scene as its child, hears what the scene asks and, unless
// told otherwise, answers as the menu scene does.
class PuzzleHostStub : public kit::Sprite, public PuzzleHost {
public:
    struct Result {
        std::string stage;
        std::string puzzle;
        pelk::Reward reward;
        int moves;
        double atSeconds;
    };

    void completeActivePuzzle(Game& scene) override {
        ++completes;
        if (!answers) return;
        scene.animOutComplete([this](std::shared_ptr<const StageData> stage, std::shared_ptr<PuzzleData> puzzle,
                                     pelk::Reward reward, int moves) {
            results.push_back({stage ? stage->name : "none", puzzle ? puzzle->name : "none", reward, moves,
                               kit::Juggler::instance().elapsedTime()});
        });
    }
    void discardActivePuzzle(Game& scene) override {
        ++discards;
        if (answers) scene.animOutDiscard();
    }

    bool answers = true;
    int completes = 0;
    int discards = 0;
    std::vector<Result> results;
};

// A scene that counts where its own steps call into the hint flow and the tutorial, and does nothing more there.
class ProbeGame : public Game {
public:
    int hintBoxesClosed = 0;
    int hintResetRequestsTaken = 0;
    int stickersSentAway = 0;
    int ratingChecks = 0;

protected:
    void cancelHintBox() override { ++hintBoxesClosed; }
    void openHintsAfterReset() override { ++hintResetRequestsTaken; }
    void removeAllTutorialSticker() override { ++stickersSentAway; }
    void checkRatingPrompt() override { ++ratingChecks; }
};

// The puzzle scene over the fixture assets, shown by a host on the stage, with a progress store of its own
// (stages hold puzzles of the three-singles grid), a recording platform and both clocks driven by hand.
class GameSceneTest : public AreaViewTest {
protected:
    void SetUp() override {
        AreaViewTest::SetUp();
        Root::assets->addLayout("PuzzlePalette", parseLayout(PALETTE_LAYOUT));
        for (const char* name : {"paperDiamondSide", "paperDiamondBRTL", "paperDiamondBLTR",
                                 "roundStickers_perfectGold", "roundStickers_ok", "roundStickers_fail"}) {
            Root::assets->addTexture(name, solidTexture(192, 192, 0xFFE0D0C0));
        }
        world = std::make_unique<progress_test::ProgressWorld>();
        platform = &progress_test::RecordingPlatform::installNew();
        for (const char* stageName : {"C", "D", "E"}) world->addStage(stageName, stageName[0]);
        host = std::make_shared<PuzzleHostStub>();
        stage->addChild(host);
    }
    void TearDown() override {
        if (scene) scene->dispose();
        scene.reset();
        host.reset();
        progress_test::RecordingPlatform::uninstall();
        world.reset();
        AreaViewTest::TearDown();
    }

    // A staged puzzle of the three-singles grid: gold 3, silver 4 unless given.
    std::shared_ptr<PuzzleData> stagedPuzzle(const std::string& name, int gold = 3, int silver = 4) {
        auto puzzle = gradedPuzzle(threeSinglesGrid(), gold, silver, name);
        world->puzzles[name] = puzzle;
        return puzzle;
    }

    // A new scene forced to the puzzle and, once ready, added to the host; the ready step comes a turn later.
    ProbeGame& open(std::shared_ptr<PuzzleData> puzzle) {
        if (scene) {
            scene->removeFromParent();
            scene->dispose();
        }
        scene = std::make_shared<ProbeGame>();
        readies = 0;
        scene->forcePuzzle(std::move(puzzle), [this](Game& ready) {
            ++readies;
            EXPECT_EQ(&ready, scene.get());
            host->addChild(scene);
        });
        turn();
        return *scene;
    }
    // One turn of the run loop, a millisecond on.
    void turn() { clock.runAt(clock.now + 1); }
    // Frames of the animation clock with a turn of the run loop after each, as the application runs them.
    void play(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += 1.0 / 60) {
            kit::Juggler::instance().advanceTime(1.0 / 60);
            turn();
        }
    }
    // Plays the refold to its end and the forced attempt's ready step.
    void playRefold() {
        for (int frame = 0; frame < 60 * 20 && scene->displayState() != Game::DisplayState::PUZZLE;
             ++frame) {
            play(1.0 / 60);
        }
        ASSERT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    }

    void press(const char* type, int x = 0, int y = 0) {
        PuzzleAreaVCEvent event(type);
        event.point = {static_cast<double>(x), static_cast<double>(y)};
        scene->puzzleView()->dispatchEvent(event);
    }
    void tap(int x, int y, int colour) {
        PuzzlePallettVCEvent pickEvent(PuzzlePallettVCEvent::PRESS_PALLETT);
        pickEvent.colour = colour;
        scene->puzzleView()->pallettView()->dispatchEvent(pickEvent);
        press(PuzzleAreaVCEvent::TOUCH_DOWN, x, y);
    }
    // The three single moves of the grid with colour 1; the third wins.
    void solveInThree() {
        for (int x : {0, 2, 4}) tap(x, 0, 1);
    }
    PuzzleGridSessionController* session() const {
        return dynamic_cast<PuzzleGridSessionController*>(scene->gridController().get());
    }

    static std::vector<std::string> analyticsLines() {
        std::vector<std::string> lines;
        std::ifstream in(kit::Analytics::logPath());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::unique_ptr<progress_test::ProgressWorld> world;
    progress_test::RecordingPlatform* platform = nullptr;
    std::shared_ptr<PuzzleHostStub> host;
    std::shared_ptr<ProbeGame> scene;
    int readies = 0;
};

}  // namespace pelk::test
