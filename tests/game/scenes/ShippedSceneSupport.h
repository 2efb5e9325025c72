#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
#include "kit/storage/TemporaryFolders.h"
#include "kit/text/TextField.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {

inline std::filesystem::path shippedAssetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

struct ShippedScreen {
    const char* name;
    const char* set;
    int height;
    std::string_view autoLayout;
};
inline const ShippedScreen MID{"640x960", "mid", 960, Root::LayoutDataAutoMidXML};
inline const ShippedScreen TALL{"640x1136", "tall", 1136, Root::LayoutDataAutoTallXML};

// The shipped textures, themes, puzzles and layouts loaded by the game's own managers, the puzzle scene shown by
// a host on a stage of the phone's size, touches through the stage and both clocks driven by hand. Quiet: the
// sound groups are not built and sound effects are off. Developer mode starts off; switched on before useScreen, it
// has the developer screens' desktop layouts loaded too.
class ShippedPuzzleScene : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        kit::Juggler::instance().purge();
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        GridClockTest::setSeededRandom(11);
        GameState::resetInstance();
        PuzzleLister::instance().clear();
        GameState::instance().setEnabledSoundFX(false, false);
        // The player's screen whatever the build's default; tests of the developer tools switch them on.
        Constants::developerMode = false;
        previousAssets = Root::assets;
        Root::registerFonts();
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();

        kit::LogCapture quiet;
        assets = std::make_shared<VandrelAssetManager>(1);
        assets->enqueue({shippedAssetsDir() / "textures_png" / "1x", shippedAssetsDir() / "themes", shippedAssetsDir() / "puzzles"});
        assets->loadQueue();
        pump();
        Root::assets = assets;
        ResManager::instance().clear();
        ResManager::instance().addDirectories({shippedAssetsDir() / "themeTextures_png"});
    }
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
        Constants::developerMode = previousDeveloperMode;
        GameState::setPuzzleSource(nullptr);
        PuzzleLister::instance().clear();
        GameState::resetInstance();
        loop.clear();
        loop.setClockSource(previousClock);
        GlTest::TearDown();
    }

    // The layout set and the automatic layout of the phone, a stage of its size and a host on it.
    void useScreen(const ShippedScreen& screen) {
        if (scene) scene->dispose();
        scene.reset();
        kit::LogCapture quiet;
        assets->enqueue(VandrelAssetManager::Asset(shippedAssetsDir() / "layouts" / "iphone"));
        if (std::string(screen.set) == "tall") {
            assets->enqueue(VandrelAssetManager::Asset(shippedAssetsDir() / "layouts" / "iphone5"));
        }
        // As the phone platform queues them in developer mode.
        if (Constants::developerMode) {
            for (const char* name : {"Debug", "PuzzleMenu", "PuzzleSaveMenu"}) {
                assets->enqueue(VandrelAssetManager::Asset(shippedAssetsDir() / "layouts" / "desktop_1080" /
                                                           (std::string(name) + ".xml")));
            }
        }
        assets->loadQueue();
        pump();
        Constants::autoSize = screen.set;
        Constants::layoutWidth = 640;
        Constants::layoutHeight = screen.height;
        auto doc = kit::XmlDocument::parse(screen.autoLayout);
        auto layout = std::make_shared<LayoutDataAuto>();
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
    // With the tutorial, the host runs it after animIn and only then adds the scene, as it does for the first
    // puzzle opened from its place.
    void open(const std::string& name, bool runsTutorial = false, double settleSeconds = 2) {
        scene = std::make_shared<Game>();
        bool isReady = false;
        scene->forcePuzzle(assets->getPuzzle(name), [this, &isReady, runsTutorial](Game&) {
            if (runsTutorial) {
                scene->animIn();
                scene->runTutorial();
                host->addChild(scene);
            } else {
                host->addChild(scene);
                scene->animIn();
            }
            isReady = true;
        });
        pump();
        ASSERT_TRUE(isReady);
        // The bar is in place after 1.8 s, the palette's slots after 1.57 s.
        play(settleSeconds);
    }

    // The scene's own children: the puzzle view, and in developer mode the developer panel above it.
    std::size_t ownChildren() const { return 1 + (scene && scene->menuView() ? 1 : 0); }

    void pump() {
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    void play(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += 1.0 / 60) {
            now += 1000.0 / 60;
            loop.runDue();
            kit::Juggler::instance().advanceTime(1.0 / 60);
        }
    }
    void tapAt(const kit::Point& at) {
        ++finger;
        touches->enqueue(finger, kit::Touch::BEGAN, at.x, at.y);
        touches->enqueue(finger, kit::Touch::ENDED, at.x, at.y);
    }
    void tapColour(int colour) {
        const auto& palette = *scene->puzzleView()->pallettView();
        // The hint's palette circle aims 50 units into the strip: on mid screens only its first 110 are shown.
        tapAt(palette.localToGlobal({palette.getColourXCoord(colour), 50}));
    }
    void tapCell(int x, int y) { tapAt(scene->puzzleView()->gridView()->localToGlobal({x + 0.5, y + 0.5})); }
    void tapOn(const kit::DisplayObject& object) {
        const kit::Rectangle bounds = object.getBounds(nullptr);
        tapAt({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    }
    void playUntilStill(double limitSeconds = 20) {
        for (double done = 0; done < limitSeconds && scene->gridModel()->isTransitioning(); done += 1.0 / 60) {
            play(1.0 / 60);
        }
    }
    void screenshot(const std::string& name) { saveScreenshot(*stage, 640, height, 0xFF202020, name); }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
    kittest::TemporaryFolders folders;
    std::shared_ptr<VandrelAssetManager> assets;
    std::shared_ptr<VandrelAssetManager> previousAssets;
    std::optional<std::string> previousAutoSize = Constants::autoSize;
    int previousLayoutWidth = Constants::layoutWidth;
    int previousLayoutHeight = Constants::layoutHeight;
    bool previousDeveloperMode = Constants::developerMode;
    int height = 960;
    std::shared_ptr<kit::Stage> stage;
    std::unique_ptr<kit::TouchProcessor> touches;
    std::shared_ptr<PuzzleHostStub> host;
    std::shared_ptr<Game> scene;
    int finger = 0;
};

}  // namespace pelk::test
