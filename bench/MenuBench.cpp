// The menu's cost at 640 × 960 with the shipped layouts, art, puzzles and thumbnails, over a surfaceless GL
// context: one stage page with nine thumbnails and nine result icons (its picture kept, and drawn again every
// frame), and one frame of the whole menu scene while the classic group's pages scroll past, pages coming into
// view included. Reports CPU time per frame and the draw calls and quads of one frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/scenes/Table.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/StagePage.h"
#include "game/view/ThumbnailCache.h"
#include "game/view/TitlePage.h"
#include "kit/display/Button.h"
#include "kit/anim/Juggler.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Stage.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/time/RunLoop.h"
#include "kit/ui/ScrollContainer.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using bench::assetsDir;

namespace fs = std::filesystem;

constexpr double WIDTH = 640;
constexpr double HEIGHT = 960;
constexpr double FRAME_SECONDS = 1.0 / 60;

// Everything loaded once: the assets, every stage's thumbnails and a game with every classic puzzle perfect.
struct World {
    std::unique_ptr<kit::Painter> painter;
    std::shared_ptr<kit::RenderTexture> screen;
    bool isReady = false;
};

World& world() {
    static World made = [] {
        World w;
        if (!kit::HeadlessGl::makeCurrent()) return w;
        w.painter = std::make_unique<kit::Painter>();
        w.screen = kit::RenderTexture::create(WIDTH, HEIGHT, true, 1);
        kit::LogCapture quiet;
        pelk::Root::registerFonts();
        bench::useAutoLayout("mid", pelk::Root::LayoutDataAutoMidXML, WIDTH, HEIGHT);

        double now = 1000;
        const auto realClock = kit::RunLoop::instance().setClockSource([&now] { return now; });
        const auto assets = bench::loadShippedAssets(now, {assetsDir() / "textures_png" / "1x", assetsDir() / "puzzles",
                                                          assetsDir() / "themes", assetsDir() / "layouts" / "iphone"});
        for (const auto& stage : pelk::PuzzleLister::instance().stageDatas()) {
            bool isDone = false;
            pelk::ThumbnailCache::instance().cacheSingleStage(stage, [&isDone] { isDone = true; });
            for (int frame = 0; frame < 10000 && !isDone; ++frame) {
                now += 16;
                kit::RunLoop::instance().runDue();
                kit::Juggler::instance().advanceTime(FRAME_SECONDS);
            }
        }
        kit::RunLoop::instance().setClockSource(realClock);
        for (const auto& name : pelk::PuzzleLister::instance().puzzleGroups().at(pelk::Table::GROUP_CLASSIC)->stages) {
            for (const auto& puzzle : pelk::PuzzleLister::instance().getStageByName(name)->puzzles) {
                pelk::GameState::instance().setLevelDone(puzzle, assets->getPuzzle(puzzle)->gold, false);
            }
        }
        w.isReady = true;
        return w;
    }();
    return made;
}

// The world, or null once the benchmark is marked skipped.
World* readyWorld(benchmark::State& state) {
    World& w = world();
    if (w.isReady) return &w;
    state.SkipWithError("no GL context");
    return nullptr;
}

void drawScreen(World& w, kit::DisplayObject& scene) {
    w.screen->clear();
    w.screen->draw(scene);
    glFinish();
}

// Draws the scene once per iteration, `beforeFrame` first; reports the draw calls and quads of the last frame.
void drawFrames(benchmark::State& state, World& w, kit::DisplayObject& scene, const std::function<void()>& beforeFrame) {
    int drawCalls = 0;
    int quads = 0;
    for (auto _ : state) {
        beforeFrame();
        w.painter->resetStatistics();
        drawScreen(w, scene);
        drawCalls = w.painter->statistics().drawCalls;
        quads = w.painter->statistics().quads;
    }
    state.counters["drawCalls"] = drawCalls;
    state.counters["quads"] = quads;
}

struct Menu {
    std::shared_ptr<kit::Stage> stage;
    std::shared_ptr<pelk::Table> table;
};

// The menu scene on a stage of its own, its Classic button pressed that many frames ago.
Menu classicMenu(int frames) {
    Menu menu{std::make_shared<kit::Stage>(WIDTH, HEIGHT), std::make_shared<pelk::Table>()};
    menu.stage->addChild(menu.table);
    kit::Juggler::instance().advanceTime(FRAME_SECONDS);
    menu.table->titlePage()->classicButton()->dispatchEventWith(kit::Event::TRIGGERED);
    for (int frame = 0; frame < frames; ++frame) kit::Juggler::instance().advanceTime(FRAME_SECONDS);
    return menu;
}

// One page, nine places each with its slot, thumbnail, diamond and count.
void stagePage(benchmark::State& state, bool keepsPicture) {
    World* ready = readyWorld(state);
    if (!ready) return;
    World& w = *ready;
    const auto& stageA = *pelk::PuzzleLister::instance().getStageByName("A");
    auto page = std::make_shared<pelk::StagePage>(stageA, pelk::Root::assets->getLayout("Table"), kit::Listener());
    auto batch = std::dynamic_pointer_cast<kit::CachedSprite>(page->menuBatch());
    drawFrames(state, w, *page, [&] {
        if (!keepsPicture) batch->releaseCache();
    });
}

void BM_StagePageWithNineResults(benchmark::State& state) { stagePage(state, true); }
void BM_StagePageWithNineResultsPictureRedrawn(benchmark::State& state) { stagePage(state, false); }

// The whole scene with the classic group's five pages, moved a frame's worth of a 0.6 s page turn at a time from
// the title page to the last stage page and back; each page that comes into view draws its picture once.
void BM_MenuFrameWhilePagesScroll(benchmark::State& state) {
    World* ready = readyWorld(state);
    if (!ready) return;
    World& w = *ready;
    kit::LogCapture quiet;
    const Menu menu = classicMenu(60);
    auto& panel = *menu.table->pages();
    const double last = panel.maxHorizontalScrollPosition();
    const double step = WIDTH * FRAME_SECONDS / pelk::Table::GROUP_SCROLL_SECONDS;
    double position = WIDTH;
    double direction = 1;
    long long drawCalls = 0;
    long long quads = 0;
    for (auto _ : state) {
        position += direction * step;
        if (position >= last || position <= WIDTH) direction = -direction;
        panel.setHorizontalScrollPosition(position);
        kit::Juggler::instance().advanceTime(FRAME_SECONDS);
        w.painter->resetStatistics();
        drawScreen(w, *menu.stage);
        drawCalls += w.painter->statistics().drawCalls;
        quads += w.painter->statistics().quads;
    }
    state.counters["drawCalls"] = benchmark::Counter(static_cast<double>(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
    menu.table->dispose();
}

// The whole menu scene as the player sees it on the first stage page of the classic group, the scroll settled: the
// page's picture, the page indicator and its arrow (the root's background under the scene is not part of it).
void BM_MenuFrameOnAStagePage(benchmark::State& state) {
    World* ready = readyWorld(state);
    if (!ready) return;
    World& w = *ready;
    kit::LogCapture quiet;
    // Past the pause before the group's scroll and the scroll itself.
    const Menu menu = classicMenu(120);
    drawScreen(w, *menu.stage);
    drawFrames(state, w, *menu.stage, [] {});
    menu.table->dispose();
}

BENCHMARK(BM_StagePageWithNineResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagePageWithNineResultsPictureRedrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameWhilePagesScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameOnAStagePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
