/*
 * Checks that a new ResumeData takes its id from the wall clock, cut to a signed 32-bit number.
 */
#include <gtest/gtest.h>

#include "game/data/ResumeData.h"
#include "kit/time/WallClock.h"

namespace {

TEST(ResumeData, takesItsIdFromTheCalendarClockWrappedTo32Bits) {
    std::int64_t now = 1'767'225'600'123;
    auto previous = kit::WallClock::setSource([&] { return now; });
    pelk::ResumeData first;
    pelk::ResumeData second;
    EXPECT_EQ(first.id, second.id);
    // Taking off 411 times 2^32 leaves 1994041467, which fits.
    EXPECT_EQ(first.id, static_cast<std::int32_t>(1'767'225'600'123 - 4'294'967'296LL * 411));
    EXPECT_EQ(first.grid.size(), 160u);
    // 2^31 is one more than the largest signed 32-bit value, so it wraps to the smallest.
    now = 0x80000000LL;
    EXPECT_EQ(pelk::ResumeData().id, INT32_MIN);
    kit::WallClock::setSource(previous);
}

}  // namespace
