// The grid view's cost on a full 160-cell puzzle with the shipped theme atlas and overlays, over a surfaceless GL
// context: a full redraw into the shared canvas, a single-cell update, and one frame of the 640 × 960 screen
// with 160 running fold clips and both overlays (clock step and draw). Reports CPU time per operation and the
// draw calls and quads of one operation.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>

#include "BenchSupport.h"
#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GridPuzzleModel.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleGridView.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Sprite.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using bench::assetsDir;
using bench::pump;

// The loaded assets, the painter and a view bound to a shipped puzzle, made once for every benchmark.
struct World {
    std::unique_ptr<kit::Painter> painter;
    std::shared_ptr<pelk::ThemeData> theme;
    std::shared_ptr<pelk::GridPuzzleModel> model;
    std::shared_ptr<pelk::PuzzleGridView> view;
    bool isReady = false;
};

World& world() {
    static World made = [] {
        World w;
        if (!kit::HeadlessGl::makeCurrent()) return w;
        w.painter = std::make_unique<kit::Painter>();
        kit::LogCapture quiet;
        double now = 1000;
        const auto realClock = kit::RunLoop::instance().setClockSource([&now] { return now; });
        const auto assets = bench::loadShippedAssets(now, {assetsDir() / "textures_png" / "1x", assetsDir() / "themes"});
        w.theme = assets->getTheme("theme2");
        w.theme->loadAssets([] {});
        pump(now);
        kit::RunLoop::instance().setClockSource(realClock);

        std::ifstream file(assetsDir() / "puzzles" / "B" / "SBL3_Diag.xml");
        std::stringstream text;
        text << file.rdbuf();
        auto document = kit::XmlDocument::parse(text.str());
        auto puzzle = std::make_shared<pelk::PuzzleData>();
        puzzle->initWithXML(document.root());
        puzzle->setTheme("theme2");
        w.model = std::make_shared<pelk::GridPuzzleModel>();
        w.model->initWithData(puzzle);
        pelk::Root::makeRenderCanvas();
        w.view = std::make_shared<pelk::PuzzleGridView>();
        w.view->setModel(w.model);
        w.isReady = w.theme->atlas && w.view->overlayScreen && w.view->overlayMultiply;
        return w;
    }();
    return made;
}

void BM_GridFullRedraw(benchmark::State& state) {
    World& w = world();
    if (!w.isReady) {
        state.SkipWithError("no GL context or no shipped assets");
        return;
    }
    for (auto _ : state) {
        w.painter->resetStatistics();
        w.view->refreshAll(true);
        glFinish();
    }
    bench::reportDrawCalls(state, *w.painter);
}

void BM_GridSingleCellUpdate(benchmark::State& state) {
    World& w = world();
    if (!w.isReady) {
        state.SkipWithError("no GL context or no shipped assets");
        return;
    }
    int cell = 0;
    for (auto _ : state) {
        w.painter->resetStatistics();
        w.view->updateCell(cell, cell % 4 + 1);
        cell = (cell + 37) % 160;
        glFinish();
    }
    bench::reportDrawCalls(state, *w.painter);
    w.view->refreshAll(true);
}

// One frame of the puzzle screen's grid: the clock steps the 160 clips, then the view is drawn where the
// 640 × 960 layout places it (a quarter turn, 53 units a cell).
void BM_GridFrameWith160RunningClips(benchmark::State& state) {
    World& w = world();
    if (!w.isReady) {
        state.SkipWithError("no GL context or no shipped assets");
        return;
    }
    // Long folds, so that none ends while the benchmark runs; the frames still advance every step. The
    // benchmark runs several times: each run starts from no clip.
    constexpr double FOLD_SECONDS = 10'000;
    kit::Juggler::instance().purge();
    w.view->transitionContainer()->removeChildren();
    for (int cell = 0; cell < 160; ++cell) {
        pelk::PuzzleGridMVEvent start(pelk::PuzzleGridMVEvent::TRANSITION_CELL_START);
        start.cellNum = cell;
        start.colour = cell % 4 + 1;
        start.rotation = cell % 4 + 1;
        start.duration = FOLD_SECONDS;
        w.model->dispatchEvent(start);
    }
    auto screen = std::make_shared<kit::Sprite>();
    screen->addChild(w.view);
    w.view->setPosition(0, 848);
    w.view->setScale(53);
    w.view->setRotation(-std::numbers::pi / 2);
    auto target = kit::RenderTexture::create(640, 960, false);
    for (auto _ : state) {
        kit::Juggler::instance().advanceTime(1.0 / 60);
        w.painter->resetStatistics();
        target->draw(*screen);
        glFinish();
    }
    bench::reportDrawCalls(state, *w.painter);
    kit::Juggler::instance().purge();
}

BENCHMARK(BM_GridFullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridSingleCellUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridFrameWith160RunningClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
