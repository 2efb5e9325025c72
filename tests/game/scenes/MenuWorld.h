#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/scenes/Table.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/ThumbnailCache.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/service/LocalGameService.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace menu_test {

namespace fs = std::filesystem;

inline const fs::path& shippedAssets() {
    static const fs::path path = fs::path(PELK_SOURCE_DIR) / "assets";
    return path;
}

inline const fs::path& fixtureLayouts() {
    static const fs::path path = fs::path(PELK_FIXTURES_DIR) / "menu" / "layouts";
    return path;
}

// The menu scene as a test sees it: the puzzle taps that passed every rule arrive here, and open the puzzle only
// when the test asks for it.
class RecordingTable : public pelk::Table {
public:
    std::vector<std::string> openedPuzzles;
    bool opensPuzzles = false;

    // Opens a puzzle as the developer puzzle list does, from no place.
    std::shared_ptr<pelk::Game> openDirectly(const std::string& name) { return Table::gotoPuzzle(name); }

protected:
    std::shared_ptr<pelk::Game> gotoPuzzle(const std::string& name, pelk::Game::ReadyCallback doneFunc) override {
        openedPuzzles.push_back(name);
        return opensPuzzles ? Table::gotoPuzzle(name, std::move(doneFunc)) : nullptr;
    }
};

// Undoes the phone platform's install.
struct PlatformUninstall : pelk::Platform {
    static void now() { install(nullptr); }
};

// What the menu scene is made over at start-up, in a fresh state for each test: the shipped stages, puzzles,
// themes and interface textures in an asset manager of their own, the menu layouts (of the test fixtures, or the
// shipped ones) for a 640 × 960 ("mid") or 640 × 1136 ("tall") screen, an empty progress store, the phone platform over the local
// game service in storage folders of its own, and hand-driven clocks. Puts the statics back when it goes.
class MenuWorld {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60;
    static constexpr double WIDTH = 640;

    // The layout sets come from the test fixtures unless a folder of sets is given.
    explicit MenuWorld(bool isTall = false, bool isDeveloperMode = false, const fs::path& layouts = fixtureLayouts())
        : height(isTall ? 1136 : 960), stage(std::make_shared<kit::Stage>(WIDTH, height)), touches(*stage) {
        if (!kit::HeadlessGl::makeCurrent()) ADD_FAILURE() << "no GL context";
        painter = std::make_unique<kit::Painter>();
        pelk::Root::registerFonts();
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        kit::Juggler::instance().purge();
        kit::KeyValueStore::forgetAll();
        pelk::GameState::resetInstance();
        pelk::GameState::completionData = nullptr;
        pelk::PuzzleLister::instance().clear();
        pelk::ThumbnailCache::instance().clear();
        pelk::ResManager::instance().clear();

        saved = {pelk::Constants::autoSize, pelk::Constants::layoutWidth, pelk::Constants::layoutHeight,
                 pelk::Constants::store,    pelk::Constants::developerMode, pelk::Constants::tableLoaded};
        pelk::Constants::autoSize = isTall ? "tall" : "mid";
        pelk::Constants::layoutWidth = static_cast<int>(WIDTH);
        pelk::Constants::layoutHeight = static_cast<int>(height);
        pelk::Constants::store = "gplay";
        pelk::Constants::developerMode = isDeveloperMode;
        pelk::Constants::tableLoaded = false;
        auto layout = std::make_shared<pelk::LayoutDataAuto>();
        auto doc = kit::XmlDocument::parse(isTall ? pelk::Root::LayoutDataAutoTallXML : pelk::Root::LayoutDataAutoMidXML);
        EXPECT_TRUE(layout->initWithXML(doc.root()));
        pelk::AutoSizer::instance().setCurrentLayout(layout);
        pelk::AutoSizer::instance().onResize();

        service = std::make_shared<kit::LocalGameService>();
        kit::GameService::install(service);
        platform = pelk::PlatformAndroid::setPlatformNone();

        // The art first: the newest asset manager is the one the progress store finds puzzles through.
        pelk::VandrelAssetManager& art = sharedArt();
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        for (const auto& name : art.getTextureNames()) assets->addTexture(name, art.getTexture(name));
        std::vector<pelk::VandrelAssetManager::Asset> folders = {shippedAssets() / "puzzles",
                                                                 shippedAssets() / "themes",
                                                                 layouts / "iphone"};
        // Records are made in queue order, so the tall set's layouts replace the mid set's.
        if (isTall) folders.push_back(layouts / "iphone5");
        load(*assets, folders);
        pelk::Root::assets = assets;
    }

    ~MenuWorld() {
        if (table) table->dispose();
        table.reset();
        stage.reset();
        pelk::Root::assets.reset();
        assets.reset();
        PlatformUninstall::now();
        platform.reset();
        kit::GameService::install(nullptr);
        pelk::AutoSizer::instance().setCurrentLayout(nullptr);
        pelk::Constants::autoSize = saved.autoSize;
        pelk::Constants::layoutWidth = saved.layoutWidth;
        pelk::Constants::layoutHeight = saved.layoutHeight;
        pelk::Constants::store = saved.store;
        pelk::Constants::developerMode = saved.developerMode;
        pelk::Constants::tableLoaded = saved.tableLoaded;
        pelk::ThumbnailCache::instance().clear();
        pelk::ResManager::instance().clear();
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::completionData = nullptr;
        pelk::GameState::setPuzzleSource(nullptr);
        pelk::GameState::resetInstance();
        kit::KeyValueStore::forgetAll();
        kit::Juggler::instance().purge();
        loop.clear();
        loop.setClockSource(previousClock);
    }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    // The shipped interface textures at 1x, decoded once for the whole test program.
    static pelk::VandrelAssetManager& sharedArt() {
        static std::shared_ptr<pelk::VandrelAssetManager> art = [] {
            auto loaded = std::make_shared<pelk::VandrelAssetManager>(1);
            kit::LogCapture quiet;
            load(*loaded, {shippedAssets() / "textures_png" / "1x"});
            return loaded;
        }();
        return *art;
    }

    // Runs the asset queue to its end on the millisecond clock.
    static void load(pelk::VandrelAssetManager& manager, const std::vector<pelk::VandrelAssetManager::Asset>& folders) {
        kit::RunLoop& runLoop = kit::RunLoop::instance();
        double clock = 0;
        auto previous = runLoop.setClockSource([&clock] { return clock; });
        manager.enqueue(folders);
        manager.loadQueue();
        for (int turn = 0; turn < 100000 && manager.isLoading(); ++turn) {
            clock += 1;
            runLoop.runDue();
        }
        runLoop.setClockSource(previous);
        EXPECT_FALSE(manager.isLoading());
    }

    // A transparent picture of the cell's size for every staged puzzle, for tests that need places with thumbnails.
    void addPlainThumbnails() {
        for (const auto& stageData : pelk::PuzzleLister::instance().stageDatas()) {
            for (const auto& name : stageData->puzzles) {
                pelk::ThumbnailCache::instance().addThumbForPuzzle(name, kit::Texture::empty(211, 131));
            }
        }
    }

    // The real pictures, drawn stage by stage from the theme atlases as the root scene has them drawn.
    void renderThumbnails() {
        pelk::ResManager::instance().addDirectories({shippedAssets() / "themeTextures_png"});
        for (const auto& stageData : pelk::PuzzleLister::instance().stageDatas()) {
            bool isDone = false;
            pelk::ThumbnailCache::instance().cacheSingleStage(stageData, [&isDone] { isDone = true; });
            for (int frame = 0; frame < 10000 && !isDone; ++frame) turn();
            EXPECT_TRUE(isDone) << stageData->name;
        }
    }

    // Makes the menu scene and puts it on the stage, as the root scene does.
    RecordingTable& makeTable(bool opensPuzzles = false) {
        table = std::make_shared<RecordingTable>();
        table->opensPuzzles = opensPuzzles;
        stage->addChild(table);
        return *table;
    }

    // One frame: a millisecond-clock turn, then the animation clock.
    void turn(double seconds = FRAME_SECONDS) {
        now += seconds * 1000;
        loop.runDue();
        kit::Juggler::instance().advanceTime(seconds);
    }
    void advance(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += FRAME_SECONDS) turn();
    }

    // The centre of an object on the stage.
    kit::Point centreOf(const kit::DisplayObject& object) const {
        const kit::Rectangle bounds = object.getBounds(stage.get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    void tap(const kit::Point& point) {
        touches.enqueue(1, kit::Touch::BEGAN, point.x, point.y);
        touches.advanceTime(0.05);
        touches.enqueue(1, kit::Touch::ENDED, point.x, point.y);
    }
    void tap(const kit::DisplayObject& object) { tap(centreOf(object)); }
    // A sideways drag across most of the page in a few quick steps: a fling.
    void fling(double fromX, double toX) {
        const double y = height / 2;
        touches.enqueue(2, kit::Touch::BEGAN, fromX, y);
        for (int i = 1; i <= 4; ++i) {
            touches.advanceTime(0.016);
            touches.enqueue(2, kit::Touch::MOVED, fromX + (toX - fromX) * i / 4, y);
            turn();
        }
        touches.advanceTime(0.016);
        touches.enqueue(2, kit::Touch::ENDED, toX, y);
    }

    // Draws the stage into a picture of the screen.
    std::shared_ptr<kit::RenderTexture> draw(std::uint32_t backdrop = 0x2E2A30) {
        auto target = kit::RenderTexture::create(WIDTH, height, true, 1);
        target->clear(backdrop, 1);
        target->draw(*stage);
        return target;
    }

    double height;
    double now = 1000;
    kittest::TemporaryFolders folders;
    std::unique_ptr<kit::Painter> painter;
    std::shared_ptr<kit::LocalGameService> service;
    std::shared_ptr<pelk::PlatformAndroid> platform;
    std::shared_ptr<pelk::VandrelAssetManager> assets;
    std::shared_ptr<kit::Stage> stage;
    kit::TouchProcessor touches;
    std::shared_ptr<RecordingTable> table;

private:
    struct Saved {
        std::optional<std::string> autoSize;
        int layoutWidth;
        int layoutHeight;
        std::string store;
        bool developerMode;
        bool tableLoaded;
    };

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    Saved saved;
};

}  // namespace menu_test
