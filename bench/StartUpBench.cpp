// The start-up of the whole game as the headless program runs it (a 640 × 960 window on SDL's offscreen driver,
// both clocks stepped by hand: 16 turns of the millisecond clock, then a frame of 1/60 s), over the shipped assets
// in storage folders of its own: a first start over empty folders, and a later start over what a first start
// left. Reports the frame, the wall time and the CPU time of the game's own thread (llvmpipe's threads not counted)
// at which the asset queue ends, the last stage's thumbnail sheet is drawn, the intro sticker ends and the title
// page has faded in, and the start's peak memory. Each start runs in a
// child process of its own, so that it begins as a fresh program does and its peak memory is its own.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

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

// When one moment came: the frame (from 1), and the wall and thread CPU milliseconds since the start began.
struct Moment {
    int frame = -1;
    double wallMs = -1;
    double cpuMs = -1;

    bool hasCome() const { return frame >= 0; }
};

struct Moments {
    Moment queueDone;
    Moment sheetsDone;
    Moment introStickerDone;
    Moment titleShown;
    long peakKilobytes = 0;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One start in this process, as main() makes the game; the caller's folders hold the storage.
Moments startOnce(const fs::path& folder) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const double cpuBegan = threadCpuMs();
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

    for (int frame = 1; frame <= MAX_FRAMES && !moments.titleShown.hasCome(); ++frame) {
        for (int turn = 0; turn < TURNS_PER_FRAME; ++turn) {
            clockMilliseconds += FRAME_SECONDS * 1000 / TURNS_PER_FRAME;
            app.runTurn(-1);
        }
        app.runTurn(FRAME_SECONDS);
        const pelk::Root* root = entry->startUp()->rootScene().get();
        if (!root) continue;
        const Moment now{frame, std::chrono::duration<double, std::milli>(Clock::now() - began).count(),
                         threadCpuMs() - cpuBegan};
        auto note = [&now](Moment& moment, bool hasCome) {
            if (hasCome && !moment.hasCome()) moment = now;
        };
        note(moments.queueDone, pelk::Root::assets && !pelk::Root::assets->isLoading());
        note(moments.sheetsDone, root->isLoadingDone());
        note(moments.introStickerDone, root->isIntroStickerDone());
        note(moments.titleShown, root->menuScene() && root->menuScene()->touchable());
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
    return isRead && WIFEXITED(status) && WEXITSTATUS(status) == 0 && moments.titleShown.hasCome();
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
    const std::pair<const char*, const Moment*> named[] = {{"queueDone", &moments.queueDone},
                                                           {"sheetsDone", &moments.sheetsDone},
                                                           {"stickerDone", &moments.introStickerDone},
                                                           {"titleShown", &moments.titleShown}};
    for (const auto& [name, moment] : named) {
        state.counters[std::string(name) + "Frame"] = moment->frame;
        state.counters[std::string(name) + "WallMs"] = moment->wallMs;
        state.counters[std::string(name) + "CpuMs"] = moment->cpuMs;
    }
    state.counters["peakMB"] = static_cast<double>(moments.peakKilobytes) / 1024;
}

void BM_StartUpFirstStart(benchmark::State& state) { startUp(state, false); }
void BM_StartUpLaterStart(benchmark::State& state) { startUp(state, true); }

// The work is in the child processes, so the wall time is the figure; one start each is enough for it.
BENCHMARK(BM_StartUpFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StartUpLaterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
