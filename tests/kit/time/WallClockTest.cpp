#include <gtest/gtest.h>

#include "kit/time/WallClock.h"

namespace {

TEST(WallClock, answersTheInstalledSourceUntilItIsRemoved) {
    auto previous = kit::WallClock::setSource([] { return std::int64_t{1767225600123}; });
    EXPECT_EQ(kit::WallClock::nowMilliseconds(), 1767225600123);
    kit::WallClock::setSource(previous);
    // The system clock reads after 2020 on any machine that runs these tests.
    EXPECT_GT(kit::WallClock::nowMilliseconds(), std::int64_t{1577836800000});
}

}  // namespace
