// The cost of the thumbnails the loading draws: one puzzle's picture with its theme atlas in memory, one stage's
// sheet from the request to its callback (atlas load included, then without it), and every stage's sheet one
// stage after the other, as the root scene asks for them. The frames are driven as fast as they finish, so these are the work
// itself; on a device each picture also waits for its own frame. Shipped data over a surfaceless GL context.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/resourceManager/ResManager.h"
#include "game/resourceManager/ResReference.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleRender.h"
#include "game/view/ThumbnailCache.h"
#include "kit/anim/Juggler.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(PELK_SOURCE_DIR) / "assets";

// The shipped records, theme atlases and overlays with the phones' thumbnail cell, loaded once for the program.
class Shipped {
public:
    Shipped() {
        loop.setClockSource([this] { return now; });
        pelk::ResManager::instance().addDirectories({ASSETS / "themeTextures_png"});
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        assets->enqueue(std::vector<pelk::VandrelAssetManager::Asset>{
            ASSETS / "puzzles", ASSETS / "themes", ASSETS / "textures_png" / "1x" / "overlayScreen.png",
            ASSETS / "textures_png" / "1x" / "overlayMultiply.png"});
        assets->loadQueue();
        pump();
        auto doc = kit::XmlDocument::parse(
            R"(<LayoutData name="Table"><item name="puzzleRender" width="213" height="131"/></LayoutData>)");
        auto table = std::make_shared<pelk::LayoutData>();
        table->initWithXML(doc.root());
        assets->addLayout("Table", table);
        pelk::Root::assets = assets;
    }

    void pump() {
        while (loop.hasPending()) {
            now += 1;
            loop.runDue();
        }
    }
    // Frames until every request made so far has called back.
    void run(const bool& isDone) {
        while (!isDone) {
            pump();
            kit::Juggler::instance().advanceTime(1.0 / 60);
        }
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    double now = 0;
    std::shared_ptr<pelk::VandrelAssetManager> assets;
};

Shipped* shipped(benchmark::State& state, std::unique_ptr<kit::Painter>& painter) {
    if (!kit::HeadlessGl::makeCurrent()) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    static kit::LogCapture quiet;
    painter = std::make_unique<kit::Painter>();
    static Shipped data;
    return &data;
}

void BM_PuzzlePicture(benchmark::State& state) {
    std::unique_ptr<kit::Painter> painter;
    Shipped* data = shipped(state, painter);
    if (!data) return;
    auto puzzle = data->assets->getPuzzle("SAL5_Frame");
    auto theme = data->assets->getTheme(puzzle->theme());
    theme->loadAssets([] {});
    data->pump();
    painter->resetStatistics();
    for (auto _ : state) {
        pelk::PuzzleRender render(*puzzle, {213, 131}, false);
        glFinish();
        render.texture->dispose();
    }
    state.counters["drawCalls"] = double(painter->statistics().drawCalls) / double(state.iterations());
    theme->unloadAssets();
}

// One stage's sheet; with keepAtlas a reference of the bench's own keeps the theme's atlas in memory, so that only
// the drawing is measured.
void stageSheet(benchmark::State& state, bool keepAtlas) {
    std::unique_ptr<kit::Painter> painter;
    Shipped* data = shipped(state, painter);
    if (!data) return;
    const auto stage = pelk::PuzzleLister::instance().getStageByName("A");
    auto& manager = pelk::ResManager::instance();
    std::shared_ptr<pelk::ResReference> held;
    if (keepAtlas) {
        auto theme = data->assets->getTheme(stage->theme);
        theme->loadAssets([] {});
        data->pump();
        held = manager.getReference(theme->atlasFileName());
        theme->unloadAssets();
    }
    painter->resetStatistics();
    for (auto _ : state) {
        pelk::ThumbnailCache::instance().clear();
        bool isDone = false;
        pelk::ThumbnailCache::instance().cacheSingleStage(stage, [&] { isDone = true; });
        data->run(isDone);
        glFinish();
    }
    state.counters["drawCalls"] = double(painter->statistics().drawCalls) / double(state.iterations());
    if (held) manager.releaseReference(held);
}

void BM_OneStageSheet(benchmark::State& state) { stageSheet(state, false); }
void BM_OneStageSheetAtlasInMemory(benchmark::State& state) { stageSheet(state, true); }

void BM_EveryStageSheet(benchmark::State& state) {
    std::unique_ptr<kit::Painter> painter;
    Shipped* data = shipped(state, painter);
    if (!data) return;
    const auto& stages = pelk::PuzzleLister::instance().stageDatas();
    for (auto _ : state) {
        pelk::ThumbnailCache::instance().clear();
        std::size_t started = 0;
        bool isDone = false;
        std::function<void()> next = [&] {
            if (started == stages.size()) {
                isDone = true;
                return;
            }
            pelk::ThumbnailCache::instance().cacheSingleStage(stages[started++], next);
        };
        next();
        data->run(isDone);
        glFinish();
    }
    state.counters["stages"] = double(stages.size());
}

BENCHMARK(BM_PuzzlePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneStageSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneStageSheetAtlasInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryStageSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
