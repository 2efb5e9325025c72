/*
 * Checks how a log excerpt renders control, non-ASCII and excess bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/util/Log.h"

namespace {

TEST(Log, anExcerptIsShortPrintableAndSaysWhenItWasCut) {
    using namespace std::string_literals;
    // The limit counts input bytes, and the dots come on top: seven bytes at limit 6 give nine
    // characters. The s suffix keeps the PNG row's zero byte, where a plain literal would end.
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    } cases[] = {
        {"<PuzzleData name=", 60, "<PuzzleData name="},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef..."},
        {"", 6, ""},
        {"a\nb\r\tc", 60, "a b  c"},
        {"\x89PNG\x00\x01\xff"s, 60, "?PNG???"},
        // A character of several bytes shows one mark per byte.
        {"caf\xc3\xa9", 60, "caf??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(kit::Log::excerpt(c.text, c.maxBytes), c.shown);
    }
    const std::string huge(52 * 1024 * 1024, '\x01');
    EXPECT_EQ(kit::Log::excerpt(huge), std::string(60, '?') + "...");
}

}  // namespace
