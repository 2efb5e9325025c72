#pragma once

#include <filesystem>

#include "kit/time/RunLoop.h"

// What the game's benchmarks share: the shipped assets and a hand-driven millisecond clock.
namespace bench {

inline std::filesystem::path assetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

// Runs the run loop's timeouts until none is left, a millisecond a turn on the clock `now` stands for.
inline void pump(double& now) {
    auto& loop = kit::RunLoop::instance();
    for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
        now += 1;
        loop.runDue();
    }
}

}  // namespace bench
