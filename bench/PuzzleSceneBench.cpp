// The puzzle scene's cost at 640 × 960 with the shipped layouts, art and puzzles, over a surfaceless GL context:
// an idle puzzle frame (palette and top bar in, nothing folding) and the busiest one, a refold into a puzzle of
// another theme with a clip running on every one of the 160 cells. A frame is one step of the animation clock
// and the draw of the whole screen. Reports CPU time per frame and the draw calls and quads of one frame. The stable
// figure is callgrind's count of one steady frame on the game thread:
//   valgrind --tool=callgrind --separate-threads=yes --toggle-collect='(anonymous namespace)::frame(*'
//       scene_bench --benchmark_filter=Idle --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>

#include "BenchSupport.h"
#include "game/controllers/PuzzleGridController.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/scenes/Game.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Stage.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace {

using bench::assetsDir;
using bench::pump;

constexpr double WIDTH = 640;
constexpr double HEIGHT = 960;
constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr const char* PUZZLE = "SBL3_Diag";
// Stage C's puzzles are drawn in another theme than stage B's.
constexpr const char* OTHER_THEME_PUZZLE = "SCL3_Circles1";

struct World {
    std::unique_ptr<kit::Painter> painter;
    std::shared_ptr<kit::RenderTexture> screen;
    std::shared_ptr<kit::Stage> stage;
    std::shared_ptr<pelk::Game> scene;
    double now = 1000;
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
        // The frame's cost, not the mixer's.
        pelk::GameState::instance().setEnabledSoundFX(false, false);

        kit::RunLoop::instance().setClockSource([&now = w.now] { return now; });
        const auto assets = bench::loadShippedAssets(w.now, {assetsDir() / "textures_png" / "1x", assetsDir() / "puzzles",
                                                          assetsDir() / "themes", assetsDir() / "layouts" / "iphone"});
        pelk::Root::makeRenderCanvas();

        w.stage = std::make_shared<kit::Stage>(WIDTH, HEIGHT);
        w.scene = std::make_shared<pelk::Game>();
        w.scene->forcePuzzle(assets->getPuzzle(PUZZLE), [&w](pelk::Game& scene) {
            w.stage->addChild(w.scene);
            scene.animIn();
        });
        pump(w.now);
        w.isReady =
            w.scene->displayState() == pelk::Game::DisplayState::PUZZLE && assets->getPuzzle(OTHER_THEME_PUZZLE);
        return w;
    }();
    return made;
}

// Plays the clock and the run loop together, as the application does.
void play(World& w, double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += FRAME_SECONDS) {
        w.now += FRAME_SECONDS * 1000;
        kit::RunLoop::instance().runDue();
        kit::Juggler::instance().advanceTime(FRAME_SECONDS);
    }
}

void draw(World& w) {
    w.painter->resetStatistics();
    w.screen->clear(0xFF000000, 1);
    w.screen->draw(*w.stage);
    glFinish();
}

// Out of line, so that callgrind can collect exactly the frames (--toggle-collect).
[[gnu::noinline]] void frame(World& w) {
    kit::Juggler::instance().advanceTime(FRAME_SECONDS);
    draw(w);
}

// The bar has slid in (1.8 s) and the palette's slots have risen (1.57 s); no fold runs.
void BM_IdlePuzzleFrame(benchmark::State& state) {
    World& w = world();
    if (!w.isReady) {
        state.SkipWithError("no GL context or no shipped assets");
        return;
    }
    play(w, 3);
    // The first draw of a new state compiles the driver's shaders.
    draw(w);
    for (auto _ : state) frame(w);
    bench::reportDrawCalls(state, *w.painter);
}

// The refold is asked for as the developer menu asks for it and plays until the palette has risen in the new
// theme; then every cell starts a fold into the new theme, long enough that none ends while the benchmark runs.
// A real refold never has all 160 running at once, so this bounds every refold frame. The run loop is not turned
// during the frames, so the end of the refold starts no new attempt.
void BM_RefoldFrameWith160RunningClips(benchmark::State& state) {
    World& w = world();
    if (!w.isReady) {
        state.SkipWithError("no GL context or no shipped assets");
        return;
    }
    // Google Benchmark runs this function several times; the clips, once started, run on.
    static bool isRefolding = false;
    const auto& grid = w.scene->puzzleView()->gridView();
    if (!isRefolding) {
        isRefolding = true;
        kit::LogCapture quiet;
        pelk::PuzzleGridCSEvent refold(pelk::PuzzleGridCSEvent::TRANS_PUZZLE);
        refold.puzzleData = pelk::Root::assets->getPuzzle(OTHER_THEME_PUZZLE);
        w.scene->gridController()->dispatchEvent(refold);
        pump(w.now);
        for (double done = 0; done < 4; done += FRAME_SECONDS) kit::Juggler::instance().advanceTime(FRAME_SECONDS);
        constexpr double FOLD_SECONDS = 10'000;
        const int colours = refold.puzzleData->numColours;
        grid->transitionContainer()->removeChildren();
        for (int cell = 0; cell < 160; ++cell) {
            pelk::PuzzleGridMVEvent start(pelk::PuzzleGridMVEvent::TRANSITION_CELL_START);
            start.cellNum = cell;
            start.colour = cell % colours + 1;
            start.rotation = cell % 4 + 1;
            start.duration = FOLD_SECONDS;
            w.scene->gridModel()->dispatchEvent(start);
        }
        draw(w);
    }
    for (auto _ : state) frame(w);
    bench::reportDrawCalls(state, *w.painter);
    state.counters["clips"] = grid->transitionContainer()->numChildren();
    state.counters["refolding"] = w.scene->displayState() == pelk::Game::DisplayState::TRANSITION;
}

BENCHMARK(BM_IdlePuzzleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefoldFrameWith160RunningClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
