/*
 * Checks how a LayoutDataAuto reads variables and items from XML and works out property values for
 * a given stage size. A layout is parsed first, then reequateVars fills in the variables for a
 * width and height, and only then is a property evaluated against the layout's expression and
 * values. Values that cannot be worked out show as NaN. The remaining cases cover anchors,
 * malformed properties and roots that are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/data/LayoutDataAuto.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using pelk::LayoutDataAuto;
using pelk::LayoutItemAuto;

// A failed read is reported but does not stop the test, because a function that returns a value
// cannot use the fatal ASSERT macros. The XML document ends with this call, so the tests use the
// layout without it.
LayoutDataAuto parse(const std::string& text) {
    auto doc = kit::XmlDocument::parse(text);
    LayoutDataAuto layout;
    EXPECT_TRUE(layout.initWithXML(doc.root())) << text;
    return layout;
}

// The value the auto-sizer would assign for the item's property at the given index.
double valueOf(const LayoutDataAuto& layout, const std::string& item, std::size_t index, double w, double h) {
    // Both lookups use at(), so a missing item or index throws instead of reading past the end.
    // Properties are numbered in the order in which they were kept.
    const auto& property = layout.items.at(item).properties.at(index);
    return property.evaluate(layout.getExpression(), layout.getValues(), w, h);
}

TEST(LayoutDataAuto, evaluatesVariablesOverTheStageSize) {
    auto layout = parse(R"(<LayoutDataAuto name="L">
        <variable name="TITLESCALE" value="((H/2000)*1.8)+0.4"/>
        <item name="a"><property property="scaleX" value="TITLESCALE"/></item></LayoutDataAuto>)");
    ASSERT_EQ(layout.vars().size(), 1u);
    // A variable has no value until reequateVars has run for the first time.
    EXPECT_TRUE(std::isnan(layout.vars()[0].value));
    layout.reequateVars(640, 1136);
    // H is 1136: 1136 / 2000 * 1.8 = 1.0224, and adding 0.4 gives 1.4224. With H at 100 below,
    // 0.09 + 0.4 gives 0.49, so a second call replaces the earlier values.
    EXPECT_NEAR(layout.vars()[0].value, 1.4224, 1e-12);
    EXPECT_NEAR(valueOf(layout, "a", 0, 640, 1136), 1.4224, 1e-12);
    layout.reequateVars(100, 100);
    EXPECT_NEAR(valueOf(layout, "a", 0, 100, 100), 0.49, 1e-12);
}

TEST(LayoutDataAuto, aVariableSeesOnlyTheVariablesAboveIt) {
    auto layout = parse(R"(<LayoutDataAuto name="L">
        <variable name="A" value="W+1"/>
        <item name="between"><property property="x" value="A+B"/></item>
        <variable name="B" value="a*2"/>
        <variable name="SELF" value="SELF+1"/>
        <variable name="EARLY" value="LATE"/>
        <variable name="LATE" value="1"/>
        <variable name="SPREAD" value="SELF*0+1"/></LayoutDataAuto>)");
    layout.reequateVars(10, 20);
    ASSERT_EQ(layout.vars().size(), 6u);
    // A is 10 + 1 = 11. B is written as "a*2" and still gives 22, so names are matched without
    // regard to case.
    EXPECT_EQ(layout.vars()[0].value, 11);
    EXPECT_EQ(layout.vars()[1].value, 22);
    EXPECT_TRUE(std::isnan(layout.vars()[2].value));
    EXPECT_TRUE(std::isnan(layout.vars()[3].value));
    EXPECT_EQ(layout.vars()[4].value, 1);
    // SPREAD multiplies SELF by 0, yet stays NaN, because NaN times 0 is NaN. One unreadable
    // variable thus spoils each one built on it.
    EXPECT_TRUE(std::isnan(layout.vars()[5].value));
    // An item sees every variable, wherever it stands.
    EXPECT_EQ(valueOf(layout, "between", 0, 10, 20), 33);
}

TEST(LayoutDataAuto, aNameWithATrailingBlankReadsAsTheName) {
    auto layout = parse(R"(<LayoutDataAuto name="L">
        <variable name="PUZSCALE" value="((H/2000)*2.1)+0.1"/>
        <item name="puzzle1"><property property="scaleX" value="PUZSCALE "/></item></LayoutDataAuto>)");
    layout.reequateVars(640, 1000);
    // 1000 / 2000 * 2.1 + 0.1 = 1.15, the same as without the blank after the name.
    EXPECT_NEAR(valueOf(layout, "puzzle1", 0, 640, 1000), 1.15, 1e-12);
}

// The centre, right and bottom anchors add half or all of a stage side: centerX gives 640 / 2 +
// 0.5 = 320.5. The percentage anchors multiply instead: PH gives 0.5 * 640 = 320. Top, left and
// custom leave the value alone. Names are matched exactly, so the misspelt "PVertcal" and the
// lower-case "ph" count as no anchor.
TEST(LayoutDataAuto, anchorsChangeTheValueOverTheStageSize) {
    struct Case {
        const char* anchor;
        int code;
        double expected;  // for the value 0.5 over 640 × 1000
    };
    const Case cases[] = {
        {"", LayoutItemAuto::ANCHOR_NONE, 0.5},          {"centerX", LayoutItemAuto::ANCHOR_CENTERX, 320.5},
        {"centerY", LayoutItemAuto::ANCHOR_CENTERY, 500.5}, {"T", LayoutItemAuto::ANCHOR_T, 0.5},
        {"top", LayoutItemAuto::ANCHOR_T, 0.5},           {"R", LayoutItemAuto::ANCHOR_R, 640.5},
        {"right", LayoutItemAuto::ANCHOR_R, 640.5},       {"B", LayoutItemAuto::ANCHOR_B, 1000.5},
        {"bottom", LayoutItemAuto::ANCHOR_B, 1000.5},     {"L", LayoutItemAuto::ANCHOR_L, 0.5},
        {"left", LayoutItemAuto::ANCHOR_L, 0.5},          {"PHorizontal", LayoutItemAuto::ANCHOR_PERC_HORIZ, 320},
        {"PH", LayoutItemAuto::ANCHOR_PERC_HORIZ, 320},   {"PVertical", LayoutItemAuto::ANCHOR_PERC_VERT, 500},
        {"PV", LayoutItemAuto::ANCHOR_PERC_VERT, 500},    {"custom", LayoutItemAuto::ANCHOR_CUSTOM, 0.5},
        {"PVertcal", LayoutItemAuto::ANCHOR_NONE, 0.5},   {"ph", LayoutItemAuto::ANCHOR_NONE, 0.5},
    };
    for (const auto& c : cases) {
        auto layout = parse(std::string(R"(<LayoutDataAuto name="L"><item name="a">)") +
                            R"(<property property="x" value="0.5" anchor=")" + c.anchor + R"(" yIntercept="3"/>)" +
                            "</item></LayoutDataAuto>");
        layout.reequateVars(640, 1000);
        const auto& property = layout.items.at("a").properties.at(0);
        EXPECT_EQ(property.anchor, c.code) << c.anchor;
        // The yIntercept is read and stored, but the expected values show that it is not added to
        // the result.
        EXPECT_EQ(property.yIntercept, 3);
        EXPECT_DOUBLE_EQ(valueOf(layout, "a", 0, 640, 1000), c.expected) << c.anchor;
    }
    auto plain = parse(R"(<LayoutDataAuto><item name="a"><property property="x" value="W/2"/></item></LayoutDataAuto>)");
    plain.reequateVars(640, 1000);
    EXPECT_EQ(valueOf(plain, "a", 0, 640, 1000), 320);
}

TEST(LayoutDataAuto, skipsMalformedPropertiesWithALogLineAndLetsALaterItemWin) {
    kit::LogCapture log;
    auto layout = parse(R"(<LayoutDataAuto name="LayoutDataAutoTall">
        <!-- a comment -->
        <item name="a"><property property="x" value="1"/></item>
        <item name="a">
          <property value="1"/>
          <property property="y"/>
          <property property="width" value="oops("/>
          <property property="height" value="2"/>
        </item></LayoutDataAuto>)");
    EXPECT_EQ(layout.name, "LayoutDataAutoTall");
    ASSERT_EQ(layout.items.size(), 1u);
    const auto& properties = layout.items.at("a").properties;
    // The second item "a" replaces the first entirely, so "x" is gone. Of its own four properties,
    // the two lacking a name or a value are dropped.
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].property, "width");
    EXPECT_EQ(properties[1].property, "height");
    // The broken expression "oops(" adds no line here: it is kept as a property and shows only as
    // NaN when evaluated.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[LayoutItemAuto] invalid XML, no property",
                                                     "[LayoutItemAuto] invalid XML, no value"}));
    layout.reequateVars(1, 1);
    EXPECT_TRUE(std::isnan(valueOf(layout, "a", 0, 1, 1)));
    EXPECT_EQ(valueOf(layout, "a", 1, 1, 1), 2);
}

// A wrong root, a broken document and an empty text are all refused before the layout is touched,
// so a failed reload leaves the earlier name and items usable.
TEST(LayoutDataAuto, refusesAnotherRootAndKeepsWhatItHad) {
    auto layout = parse(R"(<LayoutDataAuto name="kept"><item name="a"/></LayoutDataAuto>)");
    for (const char* text : {"<LayoutData name='x'/>", "<LayoutDataAuto", ""}) {
        auto doc = kit::XmlDocument::parse(text);
        EXPECT_FALSE(layout.initWithXML(doc.root())) << text;
    }
    EXPECT_EQ(layout.name, "kept");
    EXPECT_EQ(layout.items.count("a"), 1u);
}

}  // namespace
