/*
 * Checks how the game's configuration text is read: the embedded file has to give every value, and
 * a text that breaks any rule gives no configuration at all. Most cases start from the shipped
 * text and change one line, so they depend on that text being valid, which the first test
 * establishes. The last test fixes the checksum by which installations recognise each other's
 * commands.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/CommandChecksum.h"
#include "game/data/Configuration.h"
#include "game/data/GameServiceAchievements.h"
#include "game/embedded/EmbeddedFiles.h"
#include "kit/sys/Md5.h"
#include "kit/util/Log.h"

namespace pelk {
namespace {

std::string shipped() { return std::string(embedded::text(Configuration::FILE_NAME)); }

// The shipped text with one line replaced (or removed, for an empty replacement) or one line added.
std::string withLine(const std::string& key, const std::string& line) {
    std::string text = shipped();
    // The newline in front and the "=" behind make the search match a whole key at the start of a
    // line, so "credits.art" is not found inside a longer key. A key on the very first line would
    // not be found.
    const auto start = text.find("\n" + key + "=");
    // A key that is not there gets its line added at the end, which relies on the text ending with
    // a newline.
    if (start == std::string::npos) return text + line + "\n";
    const auto end = text.find('\n', start + 1);
    // The length end - start takes in the closing newline. In "\nk=v\n" start is 0 and end is 4,
    // so the 4 characters "k=v\n" are replaced, and an empty replacement leaves no blank line
    // behind.
    return text.replace(start + 1, end - start, line.empty() ? "" : line + "\n");
}

TEST(Configuration, theShippedFileIsCompleteAndGivesEveryValue) {
    const Configuration& configuration = Configuration::instance();
    ASSERT_TRUE(configuration.isValid());
    EXPECT_EQ(configuration.analyticsSessionKey().size(), Configuration::SESSION_KEY_LENGTH);
    EXPECT_TRUE(configuration.reviewAddress("gplay").has_value());
    EXPECT_TRUE(configuration.reviewAddress("amazon").has_value());
    EXPECT_NE(configuration.reviewAddress("gplay"), configuration.reviewAddress("amazon"));
    // A store or achievement that the file does not list gives no value, rather than an empty
    // text.
    EXPECT_FALSE(configuration.reviewAddress("samsung").has_value());
    EXPECT_FALSE(configuration.creditsMakerName().empty());
    EXPECT_FALSE(configuration.creditsDesignAndCodeName().empty());
    EXPECT_FALSE(configuration.creditsArtName().empty());
    for (std::string_view name : GameServiceAchievements::NAMES) {
        EXPECT_TRUE(configuration.achievementId(name).has_value()) << name;
    }
    EXPECT_FALSE(configuration.achievementId("zen_1").has_value());
}

// Titles are optional where identifiers are not: a text that lacks one is still accepted, and only
// the title lookup comes back empty.
TEST(Configuration, everyAchievementHasItsOwnTitleAndOneWithoutStillReads) {
    const Configuration& shippedOne = Configuration::instance();
    std::set<std::string> titles;
    for (std::string_view name : GameServiceAchievements::NAMES) {
        const auto title = shippedOne.achievementTitle(name);
        ASSERT_TRUE(title.has_value()) << name;
        EXPECT_NE(*title, name);
        titles.insert(*title);
    }
    // The set drops duplicates, so equal sizes mean that no two achievements share a title.
    EXPECT_EQ(titles.size(), GameServiceAchievements::NAMES.size());
    EXPECT_EQ(shippedOne.achievementTitle("perfected_5"), "5 perfect puzzles");

    // A missing title costs the list a readable line, not the configuration.
    auto untitled = Configuration::fromText(withLine("achievementTitle.perfected_5", ""));
    ASSERT_TRUE(untitled.has_value());
    EXPECT_FALSE(untitled->achievementTitle("perfected_5").has_value());
    EXPECT_EQ(untitled->achievementId("perfected_5"), shippedOne.achievementId("perfected_5"));
}

// Checks unknown keys as strictly as missing ones, so a misspelt key is refused instead of being
// passed over.
TEST(Configuration, aTextThatFailsAnyCheckIsRefusedWhole) {
    const struct {
        const char* what;
        // Apart from the empty text, each is the shipped one with a single change, so the refusal
        // comes from the rule that the case names. The session key with a lower-case letter, for
        // example, has 20 characters and the short one 19, which keeps the two rules apart.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"a line without =", withLine("credits.art", "credits.art Ilse Marrow")},
        {"an empty value", withLine("credits.art", "credits.art=")},
        {"a key given twice", shipped() + "credits.art=Someone Else\n"},
        {"an unknown key", shipped() + "credits.music=Someone\n"},
        {"an achievement the game does not have", shipped() + "achievement.zen_1=CgkIother\n"},
        {"a missing achievement", withLine("achievement.perfected_30", "")},
        {"two achievements on one identifier", withLine("achievement.perfected_30", "achievement.perfected_30=CgkIpelk0EAIQEw")},
        {"a checksum text of 14", withLine("command.checksumText", "command.checksumText=fold-paper-441")},
        {"a checksum text of 16", withLine("command.checksumText", "command.checksumText=fold-paper-44177")},
        {"a missing checksum text", withLine("command.checksumText", "")},
        {"a session key with a lower-case letter", withLine("analytics.sessionKey", "analytics.sessionKey=PK3F7Q9M2X8R4T6V1W5z")},
        {"a session key of 19", withLine("analytics.sessionKey", "analytics.sessionKey=PK3F7Q9M2X8R4T6V1W5")},
        {"no review page for a store that has one", withLine("review.amazon", "")},
        {"no maker", withLine("credits.maker", "")},
        {"a title for an achievement the game does not have", shipped() + "achievementTitle.zen_1=Zen\n"},
    };
    kit::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Configuration::fromText(c.text).has_value());
    }
    // Nothing of a configuration, good or bad, is ever traced.
    EXPECT_TRUE(log.lines().empty());
}

TEST(Configuration, blanksCommentsAndWindowsLineEndsAreRead) {
    std::string text;
    for (char c : shipped()) {
        // Each line gains a blank and a carriage return, so "a=b\n" becomes "a=b \r\n". The values
        // read from it must equal the shipped ones, which shows that both are cut from the end of
        // a value.
        if (c == '\n') text += " \r";
        text += c;
    }
    auto configuration = Configuration::fromText("\n# a note\n   \n" + text);
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(configuration->creditsArtName(), Configuration::instance().creditsArtName());
    EXPECT_EQ(configuration->reviewAddress("gplay"), Configuration::instance().reviewAddress("gplay"));
    // A further store kind needs no change in code.
    auto more = Configuration::fromText(shipped() + "review.samsung=samsungapps://ProductDetail/pelk\n");
    ASSERT_TRUE(more.has_value());
    // The address itself contains "://" and "/", and is given back unchanged.
    EXPECT_EQ(more->reviewAddress("samsung"), "samsungapps://ProductDetail/pelk");
}

// Installations exchange progress only while they sign alike: a changed text cuts this one off the others.
TEST(Configuration, commandsAreSignedAsEveryEarlierInstallationSignsThem) {
    const std::string command = "cmd.save:s.A:1";
    // The checksum is written out instead of being computed, so a change to what goes into it
    // fails here even while "of" and "matches" still agree with each other.
    EXPECT_EQ(CommandChecksum::of(command), "0df792106df14387711f0f29dfd4827e");
    // The checksum takes in more than the command, so a plain MD5 of the command must not pass for
    // it.
    EXPECT_NE(CommandChecksum::of(command), kit::Md5::hex(command));
    EXPECT_TRUE(CommandChecksum::matches(command, CommandChecksum::of(command)));
}

}  // namespace
}  // namespace pelk
