/*
 * Checks the seeded generator, the replaceable uniform source and the capturing of log lines. The
 * source and the log's sink are shared state, so what a test replaces has to be put back.
 */
#include <gtest/gtest.h>

#include "kit/util/Log.h"
#include "kit/util/Random.h"

namespace {

TEST(Random, seededGeneratorRepeatsAndStaysInRange) {
    kit::SeededRandom a(42);
    kit::SeededRandom b(42);
    kit::SeededRandom zero(0);
    for (int i = 0; i < 1000; ++i) {
        const double value = a.nextDouble();
        EXPECT_EQ(value, b.nextDouble());
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        const int pick = zero.nextInt(5);
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 5);
    }
}

TEST(Random, uniformSourceCanBeReplacedAndRestored) {
    // setSource hands back the source it replaces; reinstalling that keeps the constant 0.25 out
    // of later draws.
    auto previous = kit::Random::setSource([] { return 0.25; });
    EXPECT_EQ(kit::Random::uniform(), 0.25);
    kit::Random::setSource(previous);
    const double value = kit::Random::uniform();
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
}

TEST(Log, captureCollectsLinesAndRestoresTheSink) {
    {
        kit::LogCapture capture;
        kit::Log::line("[GameState] hello");
        EXPECT_TRUE(capture.contains("hello"));
        {
            // While it lives, the inner capture takes the lines, so the outer one ends with two,
            // not three.
            kit::LogCapture inner;
            kit::Log::line("inner");
            EXPECT_EQ(inner.lines().size(), 1u);
        }
        kit::Log::line("again");
        EXPECT_EQ(capture.lines().size(), 2u);
    }
}

}  // namespace
