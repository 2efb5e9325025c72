#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ShippedSceneSupport.h"
#include "game/data/Configuration.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/SoundGroupData.h"
#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/model/ProgressWorld.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/sounds/SoundManager.h"
#include "game/view/HintOverlay.h"
#include "game/view/HintPopupPleaseRate.h"
#include "game/view/HintPopupReset.h"
#include "game/view/HintPopupSelectNewUL.h"
#include "game/view/HintPopupSelectNextUL.h"
#include "game/view/IndentView.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/text/TextField.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

constexpr const char* PUZZLE = "SBL3_Diag";

// The shipped puzzle scene with the hint flow: progress is written to a recording platform, as after start-up,
// and addresses open on a recording desktop.
class GameHints : public ShippedPuzzleScene {
protected:
    void SetUp() override {
        ShippedPuzzleScene::SetUp();
        platform = &progress_test::RecordingPlatform::installNew();
        GameState::instance().setLoadedPuzzles();
        previousDesktop = kit::Desktop::install(desktop);
    }
    void TearDown() override {
        kit::Desktop::install(previousDesktop);
        Constants::store = previousStore;
        ShippedPuzzleScene::TearDown();
        progress_test::RecordingPlatform::uninstall();
    }

    template <class Popup>
    Popup* slot() const {
        return dynamic_cast<Popup*>(scene->currentHintPopup().get());
    }
    // Taps the hint button and lets the popup fade in.
    void pressHint() {
        tapOn(*scene->puzzleView()->hintButton());
        play(0.35);
    }
    static int revealed(const std::string& name = PUZZLE) { return GameState::instance().getHintsPurchased(name); }
    // What a fresh progress store reads back from the newest progress file; the fresh store stays in place.
    int revealedAfterRestart(const std::string& name = PUZZLE) {
        if (platform->savedFiles.empty()) return -1;
        const auto bytes = platform->savedFiles.back();
        GameState::resetInstance();
        GameState::instance().setLoadedPuzzles();
        EXPECT_TRUE(GameState::instance().loadBytes(bytes));
        return revealed(name);
    }
    const PuzzleData& puzzle() const { return *assets->getPuzzle(PUZZLE); }
    int moves() const { return scene->gridController()->getTurns(); }
    bool isGridTouchable() const { return scene->puzzleView()->gridView()->touchable(); }

    // The overlay circles the move's colour on the palette (offset by the layout's "palletCircle") and its cell.
    void expectOverlayOn(const HintOverlay& overlay, const TurnData& turn) const {
        const LayoutItem offset = *assets->getLayout(HintOverlay::LAYOUT)->item("palletCircle");
        const auto& palette = *scene->puzzleView()->pallettView();
        const kit::Point point =
            palette.getTransformationMatrix(scene.get()).transformPoint({palette.getColourXCoord(turn.colour), 0});
        EXPECT_NEAR(overlay.palletCircle()->x(), point.x + offset.x, 1e-6);
        EXPECT_NEAR(overlay.palletCircle()->y(), point.y + offset.y, 1e-6);
        const auto& grid = *scene->puzzleView()->gridView();
        const kit::Point cell =
            grid.getTransformationMatrix(scene.get()).transformPoint({turn.x + 0.5, turn.y + 0.5});
        EXPECT_NEAR(overlay.gridCircle()->x(), cell.x, 1e-6);
        EXPECT_NEAR(overlay.gridCircle()->y(), cell.y, 1e-6);
        EXPECT_EQ(scene->currentHintTurn().turnNumber, turn.turnNumber);
    }
    // Picks the circled colour and touches the circled cell.
    void followHint(HintOverlay& overlay) {
        tapColour(static_cast<int>(scene->currentHintTurn().colour));
        tapOn(*overlay.gridCircle());
    }

    progress_test::RecordingPlatform* platform = nullptr;
    std::shared_ptr<kit::RecordingDesktop> desktop = std::make_shared<kit::RecordingDesktop>();
    std::shared_ptr<kit::Desktop> previousDesktop;
    const std::string previousStore = Constants::store;
};

TEST_F(GameHints, revealedHintsAreSavedAtOnceAndReplayedFromTheFirstMoveByTouches) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        GameState::instance().setHintsPurchased(PUZZLE, 0, false);
        useScreen(*screen);
        open(PUZZLE);
        const auto& turns = puzzle().solution->turns;
        ASSERT_EQ(turns.size(), 4u);

        pressHint();
        auto* menu = slot<HintPopupSelectNewUL>();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(scene->currentHintFadeOut());
        EXPECT_NEAR(scene->currentHintFadeOut()->alpha(), 0.3, 1e-9);
        tapOn(*menu->newButton());
        EXPECT_EQ(revealed(), 1);
        EXPECT_EQ(revealedAfterRestart(), 1);

        // Move 1, shown with no background; the grid takes no touch but through the overlay.
        auto* overlay = slot<HintOverlay>();
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(scene->currentHintFadeOut());
        EXPECT_FALSE(isGridTouchable());
        expectOverlayOn(*overlay, turns[0]);
        play(4);
        {
            // Another colour picked: the circled cell refuses, and the overlay stays.
            kit::LogCapture log;
            tapColour(static_cast<int>(turns[0].colour) % 4 + 1);
            tapOn(*overlay->gridCircle());
            EXPECT_TRUE(log.contains("Wrong colour selected"));
            EXPECT_EQ(moves(), 0);
            EXPECT_EQ(slot<HintOverlay>(), overlay);
        }
        followHint(*overlay);
        EXPECT_EQ(moves(), 1);
        EXPECT_FALSE(scene->currentHintPopup());
        EXPECT_EQ(scene->gridModel()->hintStage, 1);
        EXPECT_TRUE(isGridTouchable());
        playUntilStill();

        // With a move made, the hint button asks for a reset; after the refold the menu opens by itself.
        pressHint();
        auto* reset = slot<HintPopupReset>();
        ASSERT_TRUE(reset);
        tapOn(*reset->resetButton());
        pump();
        EXPECT_FALSE(scene->currentHintPopup());
        EXPECT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
        for (int frame = 0; frame < 60 * 20 && !scene->currentHintPopup(); ++frame) play(1.0 / 60);
        auto* next = slot<HintPopupSelectNextUL>();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->text()->text(), "You have used 1 hint on this puzzle");
        pump();
        EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
        EXPECT_EQ(scene->gridModel()->_colours, puzzle().colours());
        play(0.35);

        // A second hint: the replay runs from move 1 again, and each move follows the one performed before it,
        // its circles half a second later than the first's.
        tapOn(*next->newButton());
        EXPECT_EQ(revealed(), 2);
        EXPECT_EQ(revealedAfterRestart(), 2);
        for (int move = 1; move <= 2; ++move) {
            SCOPED_TRACE(move);
            overlay = slot<HintOverlay>();
            ASSERT_TRUE(overlay);
            expectOverlayOn(*overlay, turns[static_cast<std::size_t>(move - 1)]);
            const double hidden = move == 1 ? 0.75 : 1.25;
            play(hidden);
            EXPECT_EQ(overlay->palletCircle()->alpha(), 0);
            play(0.1);
            EXPECT_GT(overlay->palletCircle()->alpha(), 0);
            playUntilStill();
            play(3);
            followHint(*overlay);
            EXPECT_EQ(moves(), move);
            EXPECT_EQ(scene->gridModel()->hintStage, move);
        }
        playUntilStill();
        // The replay stops after the last revealed move; the count never went down.
        EXPECT_FALSE(scene->currentHintPopup());
        EXPECT_TRUE(isGridTouchable());
        EXPECT_EQ(revealed(), 2);
        pressHint();
        EXPECT_TRUE(slot<HintPopupReset>());
    }
}

TEST_F(GameHints, followingEveryRevealedHintSolvesAPuzzleOfEachStageInGold) {
    useScreen(MID);
    GameState::instance().setVoteDone(true, false);
    // The quickest puzzle of each stage: three, four and five colours, every theme kind.
    for (const char* name : {"SAL1_TwoSides", "SBL1_NewColour", "SCL1_Rings1", "SDL1_Spiral1", "SEL1_Mosaic",
                             "S5C1L1_Diag1", "SPat1L1_Blocks1", "SConvL1_Meet"}) {
        SCOPED_TRACE(name);
        const auto& data = *assets->getPuzzle(name);
        ASSERT_TRUE(data.solution);
        GameState::instance().setHintsPurchased(name, data.gold, false);
        host->results.clear();
        open(name);
        pressHint();
        tapOn(*slot<HintPopupSelectNextUL>()->playButton());
        for (int move = 1; move <= data.gold; ++move) {
            SCOPED_TRACE(move);
            auto* overlay = slot<HintOverlay>();
            ASSERT_TRUE(overlay);
            EXPECT_EQ(scene->currentHintTurn().turnNumber, move);
            // Both circles' centres lie on the screen.
            for (const kit::Image* circle : {overlay->palletCircle().get(), overlay->gridCircle().get()}) {
                const kit::Rectangle bounds = circle->getBounds(nullptr);
                const kit::Point centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
                EXPECT_TRUE(centre.x >= 0 && centre.x <= 640 && centre.y >= 0 && centre.y <= height)
                    << centre.x << ", " << centre.y;
            }
            playUntilStill();
            play(1.3);
            followHint(*overlay);
            EXPECT_EQ(moves(), move);
        }
        playUntilStill();
        play(6);
        ASSERT_EQ(host->results.size(), 1u);
        EXPECT_EQ(host->results[0].reward, pelk::Reward::PERFECT);
        EXPECT_EQ(host->results[0].moves, data.gold);
        scene->removeFromParent();
        scene->dispose();
    }
}

// A hinted move that the grid model refuses is neither made nor counted: no move sound, the counter stays and the
// cell keeps its colour; the replay still takes its number and goes on with the next revealed move. The puzzle's
// move 2 picks move 1's colour on the cell beside move 1's, which move 1's fill is still folding, or, touched once
// the fill has run, already holds: that one flexes, with the flex's sound.
TEST_F(GameHints, aRefusedHintedMoveIsNeitherMadeNorCountedButTheReplayGoesOn) {
    // Sound effects on, the move's sound group over the shipped sounds with no gap between plays.
    for (const std::string name : {"fold_start_1", "fold_start_2", "fold_start_3", "fold_start_4",
                                   PuzzleGridView::FLEX_SOUND}) {
        const auto bytes = kit::LocalFiles::read(shippedAssetsDir() / "audio" / (name + ".mp3"));
        ASSERT_TRUE(bytes) << name;
        assets->addSound(name, kit::Sound::fromBytes(*bytes));
    }
    SoundGroupData moveSound;
    moveSound.name = "fold_start";
    moveSound.soundsPrefix = "fold_start";
    ASSERT_TRUE(SoundManager::instance().addSoundGroup(moveSound));
    SoundManager::instance().addLimit("fold_start", -1, 0);
    GameState::instance().setEnabledSoundFX(true, false);
    // What starts to sound at full volume during the call: the move's sound, the flex's or another; the fold clips
    // sound the move's group at their own volumes.
    const auto soundsOf = [this](const auto& act) {
        const auto before = kit::SoundMixer::instance().playingEffects();
        act();
        std::vector<std::string> heard;
        for (const auto& channel : kit::SoundMixer::instance().playingEffects()) {
            if (std::find(before.begin(), before.end(), channel) != before.end() || channel->volume() != 1) continue;
            std::string kind = "another";
            if (channel->sound() == assets->getSound(PuzzleGridView::FLEX_SOUND)) kind = "flex";
            for (char n = '1'; n <= '4'; ++n) {
                if (channel->sound() == assets->getSound(std::string("fold_start_") + n)) kind = "move";
            }
            heard.push_back(kind);
        }
        return heard;
    };
    const auto flexes = [this] {
        int count = 0;
        const auto& clips = *scene->puzzleView()->gridView()->transitionContainer();
        for (int i = 0; i < clips.numChildren(); ++i) count += dynamic_cast<IndentView*>(clips.getChildAt(i).get()) != nullptr;
        return count;
    };

    useScreen(MID);
    auto refused = std::make_shared<PuzzleData>(puzzle());
    refused->name = "Refused";
    const TurnData first = puzzle().solution->turns[0];
    // Move 1 turns the corner's 1s to 3; the cell beside its own is one of them.
    const int beside = 3;
    ASSERT_EQ(first.y * 16 + first.x, beside + 1);
    ASSERT_EQ(puzzle().colours()[beside], 1);
    refused->solution->turns = {first, TurnData(3, 0, first.colour, 2), puzzle().solution->turns[1]};
    refused->solution->turns[2].turnNumber = 3;
    assets->addPuzzle(refused->name, refused);

    const struct {
        const char* label;
        bool waitsForTheFill;
    } cases[] = {{"its cell folding", false}, {"its cell of the colour already", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameState::instance().setHintsPurchased(refused->name, 3, false);
        open(refused->name);
        pressHint();
        tapOn(*slot<HintPopupSelectNextUL>()->playButton());
        play(3);
        tapColour(static_cast<int>(first.colour));
        EXPECT_EQ(soundsOf([&] { tapOn(*slot<HintOverlay>()->gridCircle()); }), std::vector<std::string>{"move"});
        ASSERT_EQ(moves(), 1);

        auto* second = slot<HintOverlay>();
        ASSERT_TRUE(second);
        ASSERT_EQ(scene->currentHintTurn().turnNumber, 2);
        if (c.waitsForTheFill) playUntilStill();
        EXPECT_EQ(scene->gridModel()->getStaticColourAt(beside) == first.colour, c.waitsForTheFill);
        const int flexesBefore = flexes();
        // The circle takes the touch as soon as the overlay is there, before it shows.
        EXPECT_EQ(soundsOf([&] { tapOn(*second->gridCircle()); }),
                  c.waitsForTheFill ? std::vector<std::string>{"flex"} : std::vector<std::string>{});
        EXPECT_EQ(flexes() - flexesBefore, c.waitsForTheFill ? 1 : 0);
        EXPECT_EQ(moves(), 1);
        EXPECT_EQ(scene->puzzleView()->menuTurns()->text(), "1");
        EXPECT_EQ(scene->gridModel()->hintStage, 2);

        // Move 3 follows half a second on, as after a performed move, and counts as the second move.
        auto* third = slot<HintOverlay>();
        ASSERT_TRUE(third);
        EXPECT_NE(third, second);
        EXPECT_EQ(scene->currentHintTurn().turnNumber, 3);
        play(HintOverlay::START_SECONDS + 0.45);
        EXPECT_EQ(third->palletCircle()->alpha(), 0);
        play(0.1);
        EXPECT_GT(third->palletCircle()->alpha(), 0);
        playUntilStill();
        followHint(*third);
        EXPECT_EQ(moves(), 2);
        EXPECT_EQ(scene->gridModel()->hintStage, 3);
        scene->removeFromParent();
        scene->dispose();
    }
    kit::SoundMixer::instance().stopAll();
}

TEST_F(GameHints, anyTapOffersTheResetAndTheBackgroundClosesThePopupOnceItHasFadedIn) {
    useScreen(MID);
    open(PUZZLE);
    // A tap on a cell that already has the picked colour changes nothing, but the attempt is no longer fresh.
    const auto& turn = puzzle().solution->turns[0];
    const int own = scene->gridModel()->getStaticColourAt(static_cast<int>(turn.y * 16 + turn.x));
    tapColour(own);
    tapCell(static_cast<int>(turn.x), static_cast<int>(turn.y));
    EXPECT_EQ(scene->gridModel()->hintStage, -1);

    pressHint();
    auto* reset = slot<HintPopupReset>();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->text()->text(), "You must to reset the puzzle to use hints.");
    tapOn(*reset->closeButton());
    EXPECT_FALSE(scene->currentHintPopup());
    EXPECT_FALSE(scene->currentHintFadeOut());
    EXPECT_TRUE(isGridTouchable());

    // The background takes the touch at once, but closes the popup only from 0.3 s on.
    tapOn(*scene->puzzleView()->hintButton());
    play(0.1);
    const kit::Point corner{5, 5};
    tapAt(corner);
    EXPECT_TRUE(slot<HintPopupReset>());
    EXPECT_EQ(moves(), 0);
    play(0.25);
    tapAt(corner);
    EXPECT_FALSE(scene->currentHintPopup());
    // What closed fades out and goes: 0.4 s for a popup, 0.3 s for a background.
    EXPECT_GT(scene->numChildren(), ownChildren());
    play(0.45);
    EXPECT_EQ(scene->numChildren(), ownChildren());

    pressHint();
    tapOn(*slot<HintPopupReset>()->resetButton());
    for (int frame = 0; frame < 60 * 20 && !scene->currentHintPopup(); ++frame) play(1.0 / 60);
    EXPECT_TRUE(slot<HintPopupSelectNewUL>());
    EXPECT_EQ(scene->gridModel()->hintStage, 0);
}

TEST_F(GameHints, aRestartUnderAnOverlayRefoldsAndTheCircledCellTakesNoMoveMeanwhile) {
    useScreen(MID);
    GameState::instance().setHintsPurchased(PUZZLE, 1, false);
    open(PUZZLE);
    pressHint();
    tapOn(*slot<HintPopupSelectNextUL>()->playButton());
    auto* overlay = slot<HintOverlay>();
    ASSERT_TRUE(overlay);
    play(4);
    // The overlay has no background: the restart button still works, and the overlay stays over the refold.
    tapOn(*scene->puzzleView()->resetButton());
    pump();
    ASSERT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
    EXPECT_EQ(slot<HintOverlay>(), overlay);
    play(0.5);
    tapColour(static_cast<int>(scene->currentHintTurn().colour));
    tapOn(*overlay->gridCircle());
    EXPECT_EQ(slot<HintOverlay>(), overlay);
    for (int frame = 0; frame < 60 * 20 && scene->currentHintPopup(); ++frame) play(1.0 / 60);
    // Closed as the refolded puzzle is forced; the new attempt is untouched.
    EXPECT_FALSE(scene->currentHintPopup());
    pump();
    EXPECT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(scene->gridModel()->hintStage, 0);
    EXPECT_TRUE(isGridTouchable());
}

TEST_F(GameHints, theMenuFollowsTheRevealedCountAndDimsItsNewHintButtonFromGoldOn) {
    useScreen(MID);
    struct Case {
        int revealed;
        const char* text;
        bool isDimmed;
    };
    // Gold is 4; a count above it may come from older data.
    const Case cases[] = {
        {2, "You have used 2 hints on this puzzle", false},
        {4, "You have used 4 hints on this puzzle", true},
        {6, "You have used 6 hints on this puzzle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revealed);
        GameState::instance().setHintsPurchased(PUZZLE, c.revealed, false);
        open(PUZZLE);
        pressHint();
        auto* menu = slot<HintPopupSelectNextUL>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->text()->text(), c.text);
        tapOn(*menu->newButton());
        if (c.isDimmed) {
            EXPECT_EQ(menu->newButton()->alpha(), 0.5);
            EXPECT_EQ(slot<HintPopupSelectNextUL>(), menu);
            EXPECT_EQ(revealed(), c.revealed);
            // Playing the revealed hints still works.
            tapOn(*menu->playButton());
        } else {
            EXPECT_EQ(revealed(), c.revealed + 1);
        }
        ASSERT_TRUE(slot<HintOverlay>());
        EXPECT_EQ(scene->currentHintTurn().turnNumber, 1);
        scene->removeFromParent();
        scene->dispose();
    }
}

TEST_F(GameHints, aPuzzleWithoutASolutionStillCountsANewHintButShowsNothing) {
    useScreen(MID);
    auto bare = std::make_shared<PuzzleData>(puzzle());
    bare->name = "Bare";
    bare->solution.reset();
    assets->addPuzzle("Bare", bare);
    open("Bare");
    pressHint();
    tapOn(*slot<HintPopupSelectNewUL>()->newButton());
    EXPECT_EQ(revealed("Bare"), 1);
    EXPECT_FALSE(scene->currentHintPopup());
    EXPECT_TRUE(isGridTouchable());
    pressHint();
    tapOn(*slot<HintPopupSelectNextUL>()->playButton());
    EXPECT_FALSE(scene->currentHintPopup());
}

TEST_F(GameHints, theRatingPromptComesOneSecondAfterEachStartOncePassedUntilAnswered) {
    useScreen(MID);
    const auto& configuration = Configuration::instance();
    // Not passed yet: no prompt.
    open(PUZZLE);
    EXPECT_FALSE(scene->currentHintPopup());
    scene->removeFromParent();
    scene->dispose();

    GameState::instance().setLevelDone(Game::RATING_PUZZLE, assets->getPuzzle(Game::RATING_PUZZLE)->silver, false);
    ASSERT_TRUE(GameState::instance().isLevelPassed(Game::RATING_PUZZLE));
    struct Case {
        const char* label;
        std::string store;
        bool isTick;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"cross", "gplay", false, {}},
        {"tick, gplay", "gplay", true, {*configuration.reviewAddress("gplay")}},
        {"tick, amazon", "amazon", true, {*configuration.reviewAddress("amazon")}},
        {"tick, samsung: no page", "samsung", true, {}},
    };
    const auto restart = [this] {
        tapOn(*scene->puzzleView()->resetButton());
        pump();
        ASSERT_EQ(scene->displayState(), Game::DisplayState::TRANSITION);
        for (int frame = 0; frame < 60 * 20 && scene->displayState() != Game::DisplayState::PUZZLE;
             ++frame) {
            play(1.0 / 60);
        }
        ASSERT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Constants::store = c.store;
        GameState::instance().setVoteDone(false, false);
        desktop->openedUrls.clear();
        open(PUZZLE, false, 0.95);
        EXPECT_FALSE(scene->currentHintPopup());
        play(0.1);
        ASSERT_TRUE(slot<HintPopupPleaseRate>());
        play(1);
        // Closed unanswered through its background, it comes again after the next start and replaces an open
        // menu.
        tapAt({5, 5});
        EXPECT_FALSE(scene->currentHintPopup());
        EXPECT_FALSE(GameState::instance().voteDone());
        restart();
        pressHint();
        ASSERT_TRUE(slot<HintPopupSelectNewUL>());
        play(0.5);
        EXPECT_TRUE(slot<HintPopupSelectNewUL>());
        play(0.2);
        auto* prompt = slot<HintPopupPleaseRate>();
        ASSERT_TRUE(prompt);
        play(0.35);

        const int optionsSaves = platform->optionsSaves;
        tapOn(c.isTick ? *prompt->tickButton() : *prompt->closeButton());
        EXPECT_FALSE(scene->currentHintPopup());
        EXPECT_TRUE(GameState::instance().voteDone());
        EXPECT_EQ(platform->optionsSaves, optionsSaves + 1);
        EXPECT_EQ(desktop->openedUrls, c.opened);
        // Answered: neither a restart nor a new start brings it again.
        restart();
        play(2);
        EXPECT_FALSE(scene->currentHintPopup());
        scene->removeFromParent();
        scene->dispose();
        open(PUZZLE);
        EXPECT_FALSE(scene->currentHintPopup());
        scene->removeFromParent();
        scene->dispose();
    }
}

TEST_F(GameHints, screensOfTheOverlayOnAMoveEachMenuAndTheRatingPrompt) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        const std::string size = screen->name;
        GameState::instance().setHintsPurchased(PUZZLE, 0, false);
        GameState::instance().setVoteDone(true, false);
        useScreen(*screen);
        open(PUZZLE);
        pressHint();
        screenshot("hints-menu-new-" + size);
        tapOn(*slot<HintPopupSelectNewUL>()->closeButton());
        play(0.5);

        GameState::instance().setHintsPurchased(PUZZLE, 2, false);
        pressHint();
        screenshot("hints-menu-next-" + size);
        tapOn(*slot<HintPopupSelectNextUL>()->playButton());
        // The first two moves: on the mid set one arrow turns a corner and one runs straight.
        for (int move = 1; move <= 2; ++move) {
            auto* overlay = slot<HintOverlay>();
            ASSERT_TRUE(overlay) << move;
            playUntilStill();
            play(4);
            EXPECT_EQ(overlay->isElbow(), screen == &TALL || move == 1) << move;
            screenshot("hints-overlay-move" + std::to_string(move) + "-" + size);
            followHint(*overlay);
        }
        playUntilStill();
        pressHint();
        ASSERT_TRUE(slot<HintPopupReset>());
        screenshot("hints-reset-" + size);
        scene->removeFromParent();
        scene->dispose();

        // Every move revealed: the new-hint button is dimmed.
        GameState::instance().setHintsPurchased(PUZZLE, 4, false);
        open(PUZZLE);
        pressHint();
        screenshot("hints-menu-next-all-revealed-" + size);
        scene->removeFromParent();
        scene->dispose();

        GameState::instance().setLevelDone(Game::RATING_PUZZLE, 1, false);
        GameState::instance().setVoteDone(false, false);
        open(PUZZLE);
        ASSERT_TRUE(slot<HintPopupPleaseRate>());
        screenshot("hints-rating-" + size);
        // A popup lies inside the screen, centred on it.
        const kit::Rectangle box = slot<HintPopupPleaseRate>()->box()->getBounds(nullptr);
        EXPECT_NEAR(box.x + box.width / 2, 320, 1);
        EXPECT_NEAR(box.y + box.height / 2, screen->height / 2.0, 1);
    }
}

TEST_F(GameHints, aDisposedSceneLeavesNothingOnTheClock) {
    useScreen(MID);
    GameState::instance().setHintsPurchased(PUZZLE, 2, false);
    open(PUZZLE);
    pressHint();
    tapOn(*slot<HintPopupSelectNextUL>()->playButton());
    // A closing menu, its background and a running overlay.
    play(1);
    ASSERT_TRUE(slot<HintOverlay>());
    scene->removeFromParent();
    scene->dispose();
    scene.reset();
    play(5);
}

}  // namespace
}  // namespace pelk::test
