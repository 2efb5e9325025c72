/*
 * Loads small font descriptions that hold one good char and one under test, to show that a bad
 * char costs only itself: the font still loads, the log names it, and the good glyph keeps its
 * measures.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/text/BitmapFont.h"
#include "kit/util/Log.h"

namespace {

// The char with id 65 is always sound; the given attributes form the second one. The tests pass no
// texture, as only the parsed measures matter.
std::string fontWithChar(const std::string& charAttributes) {
    return R"(<font><info face="Tiny" size="16"/><common lineHeight="20" base="16"/><chars>)"
           R"(<char id="65" x="0" y="0" width="8" height="16" xadvance="10"/>)"
           "<char " + charAttributes + R"(/></chars></font>)";
}

TEST(BitmapFont, aCharThatCannotBeAGlyphIsSkippedAndTheRestKept) {
    // In order: no id, an id that is no number, two ids outside the range of a 32-bit int
    // (-2147483648 to 2147483647), a negative width, and a position that is not a number.
    const char* bad[] = {
        R"(x="0" y="0" width="1" height="1")",
        R"(id="B" x="0" y="0" width="1" height="1")",
        R"(id="1e10" x="0" y="0" width="1" height="1")",
        R"(id="-3000000000" x="0" y="0" width="1" height="1")",
        R"(id="66" x="0" y="0" width="-1" height="1")",
        R"(id="66" x="nan" y="0" width="1" height="1")",
    };
    for (const char* attributes : bad) {
        SCOPED_TRACE(attributes);
        kit::LogCapture log;
        auto font = kit::BitmapFont::fromXml(nullptr, fontWithChar(attributes));
        ASSERT_TRUE(font);
        EXPECT_TRUE(log.contains("[BitmapFont] skipped a bad char in Tiny"));
        ASSERT_TRUE(font->glyph(65));
        EXPECT_EQ(font->glyph(65)->xAdvance, 10);
        EXPECT_FALSE(font->glyph(66));
    }
    // The largest id an int holds is still a glyph.
    auto font = kit::BitmapFont::fromXml(nullptr, fontWithChar(R"(id="2147483647" xadvance="3")"));
    // Position and size are missing here and the char is still accepted, unlike one without an id.
    ASSERT_TRUE(font && font->glyph(2147483647));
    EXPECT_EQ(font->glyph(2147483647)->xAdvance, 3);
}

}  // namespace
