// The cost of one move that spreads across a one-colour 100 × 100 grid: the tap, then the animation clock in
// steps of 1/60 s until every fold has ended, with the random delays fixed so that each run does the same work.
// Run under callgrind with `--toggle-collect='*moveAcrossGrid*'` for instructions per move (five moves a run).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/model/GridPuzzleModel.h"
#include "kit/anim/Juggler.h"
#include "kit/util/Random.h"

namespace {

constexpr int SIDE = 100;
constexpr double FRAME_SECONDS = 1.0 / 60;

std::shared_ptr<pelk::PuzzleData> plainGrid() {
    auto puzzle = std::make_shared<pelk::PuzzleData>();
    puzzle->name = "bench";
    puzzle->width = SIDE;
    puzzle->height = SIDE;
    puzzle->setColours(std::vector<int>(SIDE * SIDE, 1));
    return puzzle;
}

// Returns the frames the move took. Kept out of line so that callgrind can count it alone.
[[gnu::noinline]] int moveAcrossGrid(const std::shared_ptr<pelk::PuzzleData>& puzzle) {
    auto model = std::make_shared<pelk::GridPuzzleModel>();
    model->initWithData(puzzle);
    model->takeTurn(SIDE / 2, SIDE / 2, 2);
    int frames = 0;
    while (model->isTransitioning() || model->hasDoneTimer()) {
        kit::Juggler::instance().advanceTime(FRAME_SECONDS);
        ++frames;
    }
    return frames;
}

void BM_MoveAcross100x100(benchmark::State& state) {
    kit::SeededRandom random(7);
    const auto previous = kit::Random::setSource([&random] { return random.nextDouble(); });
    const auto puzzle = plainGrid();
    int frames = 0;
    for (auto _ : state) {
        random.setSeed(7);
        frames = moveAcrossGrid(puzzle);
    }
    state.counters["frames"] = frames;
    kit::Random::setSource(previous);
}

BENCHMARK(BM_MoveAcross100x100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
