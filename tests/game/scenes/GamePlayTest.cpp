/*
 * Runs the puzzle scene on a hand-driven clock and checks it from the outside, by touches in and
 * counters, labels, colours and host results out. The fixture loads the assets once per test;
 * useScreen() then builds stage, touch processor and host for one phone size, and open() puts a
 * scene on that host, so the two are called in that order. A tap moves no time: pump() runs the
 * loop's pending work with the juggler standing still, while play() advances loop and juggler
 * together by frames. The first test plays a full solution to its graded result, the second
 * restarts a partly played puzzle and waits for the starting colours.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameSceneSupport.h"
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

// The root comes from the PELK_SOURCE_DIR macro, so the tests read the asset files of the source
// tree.
std::filesystem::path assetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

// One phone size to test. The name labels traces and screenshots, the set selects the layouts in
// useScreen(), and the width is not stored because both screens are 640 wide.
struct ShippedScreen {
    const char* name;
    const char* set;
    int height;
    std::string_view autoLayout;
};
const ShippedScreen MID{"640x960", "mid", 960, Root::LayoutDataAutoMidXML};
const ShippedScreen TALL{"640x1136", "tall", 1136, Root::LayoutDataAutoTallXML};

// The shipped textures, themes, puzzles and layouts loaded by the game's own managers, the puzzle scene shown by
// a host on a stage of the phone's size, touches through the stage and both clocks driven by hand. Quiet: the
// sound groups are not built and sound effects are off.
class ShippedPuzzleScene : public kit::testing::GlTest {
protected:
    // The base fixture comes up first because the steps below build a render canvas and load
    // textures. The previous clock and assets are kept here so that TearDown() can put them back.
    void SetUp() override {
        GlTest::SetUp();
        kit::Juggler::instance().purge();
        loop.clear();
        // The run loop reads the now field from here on, so its time moves only when pump() or
        // play() changes it.
        previousClock = loop.setClockSource([this] { return now; });
        // A fixed seed gives the tests the same random sequence on each run.
        GridClockTest::setSeededRandom(11);
        GameState::resetInstance();
        PuzzleLister::instance().clear();
        GameState::instance().setEnabledSoundFX(false, false);
        previousAssets = Root::assets;
        Root::registerFonts();
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();

        kit::LogCapture quiet;
        assets = std::make_shared<VandrelAssetManager>(1);
        assets->enqueue({assetsDir() / "textures_png" / "1x", assetsDir() / "themes", assetsDir() / "puzzles"});
        assets->loadQueue();
        // Loading finishes on the run loop, so the queue is pumped dry before the manager is
        // published through Root::assets.
        pump();
        Root::assets = assets;
        ResManager::instance().clear();
        ResManager::instance().addDirectories({assetsDir() / "themeTextures_png"});
    }
    // The scene is disposed while its host, stage and the global assets still exist; the shared
    // state is put back after that, and the GL fixture goes last.
    void TearDown() override {
        if (scene) scene->dispose();
        scene.reset();
        host.reset();
        touches.reset();
        stage.reset();
        kit::Juggler::instance().purge();
        kit::Random::setSource({});
        for (const auto& [name, theme] : assets->getAllThemes()) theme->unloadAssets();
        ResManager::instance().clear();
        Root::assets = previousAssets;
        Root::renderCanvas.reset();
        AutoSizer::instance().setCurrentLayout(nullptr);
        Constants::autoSize = previousAutoSize;
        Constants::layoutWidth = previousLayoutWidth;
        Constants::layoutHeight = previousLayoutHeight;
        GameState::setPuzzleSource(nullptr);
        PuzzleLister::instance().clear();
        GameState::resetInstance();
        loop.clear();
        // The hand-driven clock captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        loop.setClockSource(previousClock);
        GlTest::TearDown();
    }

    // The layout set and the automatic layout of the phone, a stage of its size and a host on it.
    void useScreen(const ShippedScreen& screen) {
        // A test may call this again for another size, so the scene of the previous screen is
        // disposed before its host and stage are replaced.
        if (scene) scene->dispose();
        scene.reset();
        kit::LogCapture quiet;
        assets->enqueue(VandrelAssetManager::Asset(assetsDir() / "layouts" / "iphone"));
        // The tall screen loads the iphone folder and then iphone5 in the same queue; the mid
        // screen loads only the first.
        if (std::string(screen.set) == "tall") {
            assets->enqueue(VandrelAssetManager::Asset(assetsDir() / "layouts" / "iphone5"));
        }
        assets->loadQueue();
        pump();
        Constants::autoSize = screen.set;
        Constants::layoutWidth = 640;
        Constants::layoutHeight = screen.height;
        auto doc = kit::XmlDocument::parse(screen.autoLayout);
        auto layout = std::make_shared<LayoutDataAuto>();
        // A failed assertion returns from this helper only, and the stage, touches and host below
        // would then not be built for this screen.
        ASSERT_TRUE(layout->initWithXML(doc.root()));
        AutoSizer::instance().setCurrentLayout(layout);
        AutoSizer::instance().onResize();
        height = screen.height;
        stage = std::make_shared<kit::Stage>(640, screen.height);
        touches = std::make_unique<kit::TouchProcessor>(*stage);
        host = std::make_shared<PuzzleHostStub>();
        stage->addChild(host);
    }

    // Opens the puzzle as the menu scene does: force, then in the ready callback add the scene and slide the bar
    // in; the theme's atlas loads on the run loop meanwhile.
    void open(const std::string& name) {
        // The new scene replaces the pointer without disposing the old one, so a test that opens
        // twice on one screen disposes the first scene itself.
        scene = std::make_shared<Game>();
        bool isReady = false;
        scene->forcePuzzle(assets->getPuzzle(name), [this, &isReady](Game&) {
            host->addChild(scene);
            scene->animIn();
            isReady = true;
        });
        // The ready callback has to run inside this pump: it adds the scene to the host and sets
        // the local flag checked next.
        pump();
        ASSERT_TRUE(isReady);
        // The bar is in place after 1.8 s, the palette's slots after 1.57 s.
        play(2);
    }

    // Runs the loop until nothing is pending, moving the clock 1 ms a turn so that delayed work
    // falls due. The cap of 200000 turns, 200 s of loop time, ends the wait without reporting a
    // failure.
    void pump() {
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    // Advances in whole frames of 1/60 s, the loop in milliseconds and the juggler in seconds. The
    // tolerance absorbs rounding in the running sum: play(0.35) is 21 frames, not 22. A time
    // between frames is rounded up.
    void play(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += 1.0 / 60) {
            now += 1000.0 / 60;
            loop.runDue();
            kit::Juggler::instance().advanceTime(1.0 / 60);
        }
    }
    // A full tap, down and up at one point, under a new finger number so that it is not taken for
    // a continuation of an earlier touch. Callers check its effect without playing any time.
    void tapAt(const kit::Point& at) {
        ++finger;
        touches->enqueue(finger, kit::Touch::BEGAN, at.x, at.y);
        touches->enqueue(finger, kit::Touch::ENDED, at.x, at.y);
    }
    void tapColour(int colour) {
        const auto& palette = *scene->_puzzleView->pallettView;
        // The hint's palette circle aims 50 units into the strip: on mid screens only its first 110 are shown.
        tapAt(palette.localToGlobal({palette.getColourXCoord(colour), 50}));
    }
    // One unit of the grid view is one cell, so the half added aims at the middle: cell (3, 2) is
    // touched at (3.5, 2.5).
    void tapCell(int x, int y) { tapAt(scene->_puzzleView->gridView->localToGlobal({x + 0.5, y + 0.5})); }
    // Touches the centre of the object's bounds. The touch goes through the stage, so something
    // lying over that point can take it instead.
    void tapOn(const kit::DisplayObject& object) {
        const kit::Rectangle bounds = object.getBounds(nullptr);
        tapAt({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    }
    // Steps frame by frame until the grid model reports no transition. It plays nothing if the
    // grid is already still, and returns quietly at the limit, so callers check the state they
    // need afterwards.
    void playUntilStill(double limitSeconds = 20) {
        for (double done = 0; done < limitSeconds && scene->_gridModel->isTransitioning(); done += 1.0 / 60) {
            play(1.0 / 60);
        }
    }
    void screenshot(const std::string& name) { saveScreenshot(*stage, 640, height, 0xFF202020, name); }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    // Loop time in milliseconds; play() adds 1000/60 for a frame.
    double now = 1000;
    kittest::TemporaryFolders folders;
    std::shared_ptr<VandrelAssetManager> assets;
    std::shared_ptr<VandrelAssetManager> previousAssets;
    // These three are read when the fixture is constructed, before useScreen() overwrites the
    // constants, and TearDown() writes them back.
    std::optional<std::string> previousAutoSize = Constants::autoSize;
    int previousLayoutWidth = Constants::layoutWidth;
    int previousLayoutHeight = Constants::layoutHeight;
    int height = 960;
    std::shared_ptr<kit::Stage> stage;
    std::unique_ptr<kit::TouchProcessor> touches;
    std::shared_ptr<PuzzleHostStub> host;
    std::shared_ptr<Game> scene;
    int finger = 0;
};

TEST_F(ShippedPuzzleScene, aShippedPuzzleIsPlayedByTouchesFromOpenToItsGradedResult) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        useScreen(*screen);
        open("SBL3_Diag");
        const auto puzzle = scene->_gridModel->puzzleData;
        ASSERT_TRUE(puzzle && puzzle->solution);
        const auto& solution = puzzle->solution->turns;
        // The solution has exactly as many turns as the gold target, so playing it through must
        // earn the top reward checked at the end.
        ASSERT_EQ(static_cast<int>(solution.size()), puzzle->gold);
        auto& view = *scene->_puzzleView;
        EXPECT_EQ(view._menuTarget->text(), std::to_string(puzzle->gold));
        EXPECT_EQ(view.menuTurns()->text(), "0");
        // Once the bar's picture is cached, the whole screen costs at most 8 draw calls a frame.
        auto target = kit::RenderTexture::create(640, height, false);
        // The first draw fills the caches and is left out of the count; only the second is
        // measured.
        target->draw(*stage);
        painter->resetStatistics();
        target->draw(*stage);
        EXPECT_LE(painter->statistics().drawCalls, 8);
        // The grid view is gone once the fold-down starts.
        const kit::Point corner = view.gridView->localToGlobal({0.5, 0.5});

        GridEventLog grid(*scene->_gridModel);
        int moves = 0;
        for (const auto& turn : solution) {
            SCOPED_TRACE("move " + std::to_string(turn.turnNumber));
            // Cleared before each move, so the counts below belong to one move alone.
            grid.entries.clear();
            tapColour(static_cast<int>(turn.colour));
            EXPECT_EQ(scene->paletteModel()->currentColour, static_cast<int>(turn.colour));
            tapCell(static_cast<int>(turn.x), static_cast<int>(turn.y));
            ++moves;
            EXPECT_EQ(scene->_currentGridController->getTurns(), moves);
            EXPECT_EQ(view.menuTurns()->text(), std::to_string(moves));
            // Only the tapped cell changed at once; its neighbours fold.
            EXPECT_EQ(grid.count(PuzzleGridMVEvent::UPDATE_CELL), 1);
            EXPECT_GT(grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START), 0);
            // The second move is caught 0.35 s in, while cells are still folding.
            if (turn.turnNumber == 2) {
                play(0.35);
                screenshot("scene_mid_move_" + std::string(screen->name));
            }
            playUntilStill();
            // Every fold set its own cell.
            const int folds = grid.count(PuzzleGridMVEvent::TRANSITION_CELL_START);
            // The tapped cell accounts for one update and each started fold for one more: 5 folds
            // would give 6 updates.
            EXPECT_EQ(grid.count(PuzzleGridMVEvent::UPDATE_CELL), 1 + folds);
            play(0.2);
            // The move count never passes gold in this loop, so the prize aimed at stays the same
            // after each move.
            EXPECT_EQ(view.currentTargetPrize(), 1);
        }

        EXPECT_EQ(host->completes, 1);
        EXPECT_FALSE(view.touchable());
        // The touch lands where a grid cell was, using the point saved before play; the finished
        // puzzle must not count it as a move.
        tapAt(corner);
        EXPECT_EQ(scene->_currentGridController->getTurns(), moves);
        play(5);
        // The result arrives during these five seconds, and completion must not be reported a
        // second time. The host is new for each screen, so both counts start from zero.
        EXPECT_EQ(host->completes, 1);
        ASSERT_EQ(host->results.size(), 1u);
        EXPECT_EQ(host->results[0].stage, "B");
        EXPECT_EQ(host->results[0].puzzle, "SBL3_Diag");
        EXPECT_EQ(host->results[0].reward, 3);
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
        const auto puzzle = scene->_gridModel->puzzleData;
        // Three of the four solution moves, so that most of the grid has a colour to fold back from.
        for (int move = 0; move < 3; ++move) {
            const auto& turn = puzzle->solution->turns[static_cast<std::size_t>(move)];
            tapColour(static_cast<int>(turn.colour));
            tapCell(static_cast<int>(turn.x), static_cast<int>(turn.y));
            playUntilStill();
        }
        tapOn(*scene->_puzzleView->resetButton());
        // The juggler stands still here, so the scene is caught in its transition before the
        // refold has played.
        pump();
        ASSERT_EQ(scene->displayState, Game::DS_TRANSITION);
        const auto& clips = *scene->_puzzleView->gridView->transitionContainer();
        // Waits up to 5 s for ten folding clips to be on screen together, so the picture shows the
        // refold well under way.
        for (int frame = 0; frame < 60 * 5 && clips.numChildren() < 10; ++frame) play(1.0 / 60);
        EXPECT_GE(clips.numChildren(), 10);
        screenshot("scene_mid_refold_" + std::string(screen->name));
        for (int frame = 0; frame < 60 * 20 && scene->displayState != Game::DS_PUZZLE; ++frame) play(1.0 / 60);
        ASSERT_EQ(scene->displayState, Game::DS_PUZZLE);
        // The refold must end on the puzzle's own starting colours, with the controller's count
        // and its label both back at zero.
        EXPECT_EQ(scene->_gridModel->_colours, puzzle->colours());
        EXPECT_EQ(scene->_currentGridController->getTurns(), 0);
        EXPECT_EQ(scene->_puzzleView->menuTurns()->text(), "0");
    }
}

}  // namespace
}  // namespace pelk::test
