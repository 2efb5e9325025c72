// The start-up of the whole game as the headless program runs it (a 640 × 960 window on SDL's offscreen driver,
// both clocks stepped by hand: 16 turns of the millisecond clock, then a frame of 1/60 s), over the shipped assets
// in storage folders of its own: a first start over empty folders, and a later start over what a first start
// left. Reports the frame and the wall time at which the asset queue ends, the last stage's thumbnail sheet is
// drawn, the intro sticker ends and the title page has faded in, and the start's peak memory. Each start runs in a
// child process of its own, so that it begins as a fresh program does and its peak memory is its own.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/Pelk_Android.h"
#include "game/PelkClip_resize.h"
#include "game/scenes/Root.h"
#include "game/scenes/Table.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/app/Application.h"
#include "kit/display/Stage.h"
#include "kit/storage/StorageFolders.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace {

namespace fs = std::filesystem;

// The program's own step: 16 turns of the millisecond clock, then the frame.
constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr int TURNS_PER_FRAME = 16;
// Well past the title page: a start that has not shown it by then has failed.
constexpr int MAX_FRAMES = 1200;

// The frame (from 1) and the wall milliseconds since the program's start of each moment; -1 until it came.
struct Moments {
    int queueDoneFrame = -1;
    int sheetsDoneFrame = -1;
    int introStickerDoneFrame = -1;
    int titleShownFrame = -1;
    double queueDoneMs = -1;
    double sheetsDoneMs = -1;
    double introStickerDoneMs = -1;
    double titleShownMs = -1;
    long peakKilobytes = 0;
};

void note(int& frameField, double& msField, int frame, double ms) {
    if (frameField >= 0) return;
    frameField = frame;
    msField = ms;
}

// One start in this process, as main() makes the game; the caller's folders hold the storage.
Moments startOnce(const fs::path& folder) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    kit::StorageFolders::setPath(kit::StorageFolder::Application, fs::path(PELK_SOURCE_DIR) / "assets");
    kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, folder / "storage");
    kit::StorageFolders::setPath(kit::StorageFolder::Cache, folder / "cache");
    kit::StorageFolders::setPath(kit::StorageFolder::Documents, folder / "documents");
    kit::LogCapture quiet;

    kit::Application::Settings settings = pelk::Pelk_Android::windowSettings();
    settings.windowWidth = 640;
    settings.windowHeight = 960;
    kit::Application app(settings);
    Moments moments;
    if (!app.isValid()) return moments;
    double clockMilliseconds = 0;
    kit::RunLoop::instance().setClockSource([&clockMilliseconds] { return clockMilliseconds; });
    auto entry = std::make_shared<pelk::Pelk_Android>(app);
    app.overlay()->addChild(entry);
    app.setShowsStatistics(false);

    for (int frame = 1; frame <= MAX_FRAMES && moments.titleShownFrame < 0; ++frame) {
        for (int turn = 0; turn < TURNS_PER_FRAME; ++turn) {
            clockMilliseconds += FRAME_SECONDS * 1000 / TURNS_PER_FRAME;
            app.runTurn(-1);
        }
        app.runTurn(FRAME_SECONDS);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        const pelk::Root* root = entry->startUp()->rootScene().get();
        if (!root) continue;
        if (pelk::Root::assets && !pelk::Root::assets->isLoading()) {
            note(moments.queueDoneFrame, moments.queueDoneMs, frame, ms);
        }
        if (root->isLoadingDone()) note(moments.sheetsDoneFrame, moments.sheetsDoneMs, frame, ms);
        if (root->isIntroStickerDone()) note(moments.introStickerDoneFrame, moments.introStickerDoneMs, frame, ms);
        if (root->menuScene() && root->menuScene()->touchable()) {
            note(moments.titleShownFrame, moments.titleShownMs, frame, ms);
        }
    }
    kit::RunLoop::instance().setClockSource({});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    moments.peakKilobytes = usage.ru_maxrss;
    return moments;
}

// One start in a child process; false when it failed.
bool startInChild(const fs::path& folder, Moments& moments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        const Moments made = startOnce(folder);
        const bool isWritten = write(pipeEnds[1], &made, sizeof made) == static_cast<ssize_t>(sizeof made);
        // The child leaves without tearing the game down: only its figures matter.
        _exit(isWritten ? 0 : 1);
    }
    close(pipeEnds[1]);
    const bool isRead = read(pipeEnds[0], &moments, sizeof moments) == static_cast<ssize_t>(sizeof moments);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return isRead && WIFEXITED(status) && WEXITSTATUS(status) == 0 && moments.titleShownFrame > 0;
}

void startUp(benchmark::State& state, bool isLaterStart) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = fs::temp_directory_path() / ("pelk_startup_bench_" + std::to_string(getpid()));
    Moments moments;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        const bool isSeeded = !isLaterStart || startInChild(folder, moments);
        state.ResumeTiming();
        if (!isSeeded || !startInChild(folder, moments)) {
            state.SkipWithError("the start-up did not reach the title page");
            break;
        }
    }
    fs::remove_all(folder);
    state.counters["queueDoneFrame"] = moments.queueDoneFrame;
    state.counters["sheetsDoneFrame"] = moments.sheetsDoneFrame;
    state.counters["introStickerDoneFrame"] = moments.introStickerDoneFrame;
    state.counters["titleShownFrame"] = moments.titleShownFrame;
    state.counters["queueDoneMs"] = moments.queueDoneMs;
    state.counters["sheetsDoneMs"] = moments.sheetsDoneMs;
    state.counters["introStickerDoneMs"] = moments.introStickerDoneMs;
    state.counters["titleShownMs"] = moments.titleShownMs;
    state.counters["peakMB"] = static_cast<double>(moments.peakKilobytes) / 1024;
}

void BM_StartUpFirstStart(benchmark::State& state) { startUp(state, false); }
void BM_StartUpLaterStart(benchmark::State& state) { startUp(state, true); }

// The work is in the child processes, so the wall time is the figure; one start each is enough for it.
BENCHMARK(BM_StartUpFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StartUpLaterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
