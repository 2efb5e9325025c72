#include <gtest/gtest.h>

#include "game/data/GameServiceAchievements.h"
#include "kit/util/Log.h"

namespace pelk {
namespace {

TEST(GameServiceAchievements, theStandInListsAnIdentifierByItsTitle) {
    kit::LogCapture log;
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"stage_done_1", "Stage 1 done"},
        {"stage_perfect_Pat1", "Stage Pat1 perfect"},
        {"failed_first", "First result over silver"},
        {"perfected_5", "5 perfect puzzles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameServiceAchievements::titleFor(*GameServiceAchievements::serviceIdFor(c.name)), c.title);
    }
    // An identifier the game never issued is shown as it came.
    EXPECT_EQ(GameServiceAchievements::titleFor("CgkIstranger"), "CgkIstranger");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace pelk
