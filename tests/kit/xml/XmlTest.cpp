/*
 * Checks the XML reader, the writer by parsing its output again, and the conversion of text to
 * numbers. A parse that fails still returns a document, with an empty root and an error text, so
 * validity is asserted before content is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/util/Number.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlWriter.h"

namespace {

TEST(Xml, readsAttributesChildrenAndLocalNames) {
    auto doc = kit::XmlDocument::parse(
        R"(<ns:Root a="1" b="x"><Turn x="1"/><Other/><Turn x="2"/></ns:Root>)");
    ASSERT_TRUE(doc.isValid());
    auto root = doc.root();
    EXPECT_EQ(root.localName(), "Root");
    EXPECT_EQ(root.name(), "ns:Root");
    EXPECT_EQ(root.attributeInt("a"), 1);
    // The fallback serves an absent attribute: b is present but its x is no number, so it reads as
    // 0, not 9.
    EXPECT_EQ(root.attributeInt("b", 9), 0);
    EXPECT_EQ(root.attributeInt("absent", 9), 9);
    EXPECT_FALSE(root.hasAttribute("c"));
    auto turns = root.children("Turn");
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[1].attributeInt("x"), 2);
    EXPECT_EQ(root.firstChild().localName(), "Turn");
    EXPECT_TRUE(root.firstChild("Missing").isEmpty());
}

TEST(Xml, acceptsAttributesWithoutABlankBetweenThem) {
    auto doc = kit::XmlDocument::parse(R"(<Item name="a" scaleX="2"scaleY="3"/>)");
    ASSERT_TRUE(doc.isValid()) << doc.error();
    EXPECT_EQ(doc.root().attributeNumber("scaleX"), 2);
    EXPECT_EQ(doc.root().attributeNumber("scaleY"), 3);
}

TEST(Xml, refusesTextThatIsNotWellFormed) {
    for (const char* text : {"", "<a>", "<a></b>", "just text", "<a x=1/>"}) {
        auto doc = kit::XmlDocument::parse(text);
        EXPECT_FALSE(doc.isValid()) << text;
        EXPECT_TRUE(doc.root().isEmpty()) << text;
        EXPECT_FALSE(doc.error().empty()) << text;
    }
}

TEST(Xml, writerEscapesAndReadsBack) {
    kit::XmlWriter writer("PuzzleData");
    // The value holds both kinds of quote, so one needs escaping whichever delimits the attribute.
    writer.setAttribute("name", R"(a"b<c&d'e)");
    writer.addChild(kit::XmlWriter("Child"));
    auto doc = kit::XmlDocument::parse(writer.toString());
    ASSERT_TRUE(doc.isValid());
    EXPECT_EQ(doc.root().attributeText("name"), R"(a"b<c&d'e)");
    EXPECT_FALSE(doc.root().firstChild("Child").isEmpty());
}

TEST(Number, convertsTextAsTheDataFilesMeanIt) {
    struct Case {
        const char* text;
        double number;  // NaN where the text is no number
        int whole;
    };
    const double nan = std::nan("");
    // Whole numbers are cut toward zero, so -2.9 gives -2, and NaN gives 0. 4294967297 is 2^32 + 1
    // and wraps to 1. Empty text counts as 0, but a lone minus or trailing letters make the text
    // no number.
    const Case cases[] = {
        {"12", 12, 12},     {" 7 ", 7, 7},      {"", 0, 0},        {"2.9", 2.9, 2},  {"-2.9", -2.9, -2},
        {"0x1F", 31, 31},   {"1e3", 1000, 1000}, {"abc", nan, 0},  {"12abc", nan, 0}, {"inf", nan, 0},
        {"-", nan, 0},      {".5", 0.5, 0},      {"4294967297", 4294967297.0, 1},
    };
    for (const auto& c : cases) {
        const double number = kit::parseNumber(c.text);
        // NaN equals nothing, itself included, so these rows need their own check.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(number)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(number, c.number) << c.text;
        }
        EXPECT_EQ(kit::toInt(number), c.whole) << c.text;
    }
}

}  // namespace
