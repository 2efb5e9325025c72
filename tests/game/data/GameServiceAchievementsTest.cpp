#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/Configuration.h"
#include "game/data/GameServiceAchievements.h"
#include "game/embedded/EmbeddedFiles.h"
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

// A configuration that lacks a title still reads (its check leaves titles out); the stand-in then lists the
// achievement by its game-side name and says so in one line.
TEST(GameServiceAchievements, anAchievementWithoutATitleIsListedByItsNameWithOneLine) {
    std::string text(embedded::text(Configuration::FILE_NAME));
    const std::string line = "achievementTitle.perfected_5=5 perfect puzzles\n";
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    const auto untitled = Configuration::fromText(text.erase(at, line.size()));
    ASSERT_TRUE(untitled.has_value());

    kit::LogCapture log;
    const std::string id = *GameServiceAchievements::serviceIdFor("perfected_5");
    EXPECT_EQ(GameServiceAchievements::titleFor(id, *untitled), "perfected_5");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"achievement without a title: perfected_5"});
    // The others keep their titles, silently.
    log.clear();
    EXPECT_EQ(GameServiceAchievements::titleFor(*GameServiceAchievements::serviceIdFor("perfected_10"), *untitled),
              "10 perfect puzzles");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace pelk
