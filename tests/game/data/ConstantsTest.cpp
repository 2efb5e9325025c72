#include <gtest/gtest.h>

#include <type_traits>

#include "game/data/Constants.h"

namespace {

static_assert(!std::is_default_constructible_v<pelk::Constants>, "Constants holds statics only");

TEST(Constants, developerModeStartsAsTheBuildSays) {
#ifdef PELK_DEVELOPER_MODE
    EXPECT_TRUE(pelk::Constants::developerMode);
#else
    EXPECT_FALSE(pelk::Constants::developerMode);
#endif
    EXPECT_FALSE(pelk::Constants::autoSize.has_value());
}

}  // namespace
