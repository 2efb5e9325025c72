#include <gtest/gtest.h>

#include <type_traits>

#include "game/data/Constants.h"

namespace {

static_assert(!std::is_default_constructible_v<pelk::Constants>, "Constants holds statics only");

// The tests are told the build option on their own line, so that a switch that does not reach the game (a
// misspelt or private definition) shows: a shipped build would otherwise show the developer tools, or a
// developer build hide them.
TEST(Constants, developerModeStartsAsTheBuildOptionSays) {
    EXPECT_EQ(pelk::Constants::developerMode, PELK_EXPECTED_DEVELOPER_MODE == 1);
}

}  // namespace
