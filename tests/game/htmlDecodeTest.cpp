/*
 * Checks how htmlDecode turns decimal and named references into UTF-8 text, what becomes of
 * malformed ones, and which names its table knows.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/htmlDecode.h"

namespace {

TEST(htmlDecode, decodesReferencesAsLaunchArgumentsCarryThem) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A decimal reference may lack its semicolon, but an unknown name, a hexadecimal reference and
    // an empty one vanish. Codes are taken modulo 65536, so 65601 gives A. The ampersand made from
    // code 38 joins the amp; after it and is decoded once more as a name.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"&#65;", "A"},
        {"&#65", "A"},
        {"&#" + std::to_string(65536 + 65) + ";", "A"},
        {"&amp;", "&"},
        {"&AMP;", ""},
        {"&Rho;", "\xCE\xA1"},
        {"a & b", "a & b"},
        {"a &b; c", "a  c"},
        {"&#38;amp;", "&"},
        {"&#x41;", ""},
        {"&;", ""},
        {"&#65;&#66;x", "ABx"},
        {"&euro;&nbsp;&yuml;", "\xE2\x82\xAC\xC2\xA0\xC3\xBF"},
        // A lone surrogate cannot be written as UTF-8.
        {"&#55296;", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pelk::htmlDecode::decode(c.in), c.out) << c.in;
    }
}

TEST(htmlDecode, longDecimalReferenceIsReducedDigitByDigit) {
    // 2^16 divides 10^16, so 10^40 + 65 is 65 modulo 65536: a 42-digit reference gives "A".
    EXPECT_EQ(pelk::htmlDecode::decode("&#1" + std::string(38, '0') + "65;"), "A");
    // A value far beyond 64 bits must still end at its semicolon; only the x after it is checked.
    EXPECT_EQ(pelk::htmlDecode::decode("&#" + std::string(60, '9') + ";x").back(), 'x');
}

TEST(htmlDecode, holdsTheWholeHtml4EntityTable) {
    EXPECT_EQ(pelk::htmlDecode::entityCount(), 252u);
    EXPECT_EQ(pelk::htmlDecode::entityCode("nbsp"), 160);
    EXPECT_EQ(pelk::htmlDecode::entityCode("yuml"), 255);
    EXPECT_EQ(pelk::htmlDecode::entityCode("Yuml"), 376);
    EXPECT_EQ(pelk::htmlDecode::entityCode("diams"), 9830);
    // Unknown names give -1; HTML 4 does not define apos.
    EXPECT_EQ(pelk::htmlDecode::entityCode("apos"), -1);
}

}  // namespace
