/*
 * Checks the fixed layouts: reading LayoutData from XML, and putting a LayoutItem's values on a
 * display object or a text field. Items are found by name, and a refused document leaves the
 * layout as it was. applyTo sets position, then size or scale, and turns the object only if the
 * item gave a rotation. applyToText handles the same attributes differently, taking scaleX as the
 * font size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "game/data/LayoutData.h"
#include "kit/display/Quad.h"
#include "kit/text/TextField.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {
namespace {

// The layout is returned after its XML document has gone out of scope, so its items are read
// without the document.
LayoutData parseLayout(const std::string& text) {
    auto doc = kit::XmlDocument::parse(text);
    LayoutData layout;
    EXPECT_TRUE(layout.initWithXML(doc.root())) << text;
    return layout;
}

TEST(LayoutData, readsItemsWhetherOrNotABlankSeparatesTheirAttributes) {
    const LayoutData layout = parseLayout(R"(<LayoutData name="DebugMenu">
        <!-- a comment -->
        <item name="Menu" x = "10" y="-20.5" width="300" height="200" colour="red"/>
        <item name="Title" x="1" scaleX="2"scaleY="3"rotation="-90"/>
        <group><item name="nested" x="99"/></group>
        <item name="Menu" x="11"/>
      </LayoutData>)");
    ASSERT_EQ(layout.items.size(), 2u) << "only direct children, a later item of a name wins";
    const auto menu = layout.item("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->x, 11);
    // The later "Menu" is not merged with the earlier one: the width of 300 is lost and falls back
    // to 0.
    EXPECT_EQ(menu->width, 0);
    const auto title = layout.item("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 1);
    // No blank stands between these attributes in the text, which strict XML would not allow, yet
    // each one is read.
    EXPECT_EQ(title->scaleX, 2);
    EXPECT_EQ(title->scaleY, 3);
    EXPECT_EQ(title->rotation, -90);
    EXPECT_TRUE(title->setRotation);
    EXPECT_EQ(layout.item("nested"), nullptr);
}

TEST(LayoutData, refusesAnotherRootAndKeepsWhatItHad) {
    LayoutData layout = parseLayout(R"(<LayoutData name="A"><item name="keep"/></LayoutData>)");
    for (const char* text : {R"(<ThemeData name="A"><item name="x"/></ThemeData>)", "<LayoutData", ""}) {
        auto doc = kit::XmlDocument::parse(text);
        EXPECT_FALSE(layout.initWithXML(doc.root())) << text;
    }
    EXPECT_NE(layout.item("keep"), nullptr);
}

TEST(LayoutItem, absentAttributesKeepDefaultsAndTextThatIsNoNumberReadsZero) {
    auto doc = kit::XmlDocument::parse(R"(<item name="n" x="abc" y="4"/>)");
    const LayoutItem item(doc.root());
    EXPECT_EQ(item.x, 0);
    EXPECT_EQ(item.y, 4);
    EXPECT_EQ(item.scaleX, 1);
    EXPECT_EQ(item.scaleY, 1);
    EXPECT_EQ(item.width, 0);
    EXPECT_EQ(item.height, 0);
    EXPECT_FALSE(item.setRotation);
}

// One item as XML, the rotation the quad has beforehand in radians, and the state expected after
// applyTo. The item itself gives its rotation in degrees.
struct ApplyCase {
    const char* label;
    const char* item;
    double startRotation;
    double x, y, scaleX, scaleY, rotation;
};

// Width and height count only when both are given. The box reaches 100 × 60 from 50 × 20, so its
// scales become 2 and 3 and its scaleX of 9 is ignored. The arrow bar has no height, so its width
// is ignored and its scales of 2 and 1 apply.
TEST(LayoutItem, appliesPositionThenSizeOrScalesAndRotationOnlyWhenGiven) {
    // The quad is 50 × 20 and starts at scale 3.
    const ApplyCase cases[] = {
        {"name only keeps the rotation", R"(<item name="a"/>)", 0.5, 0, 0, 1, 1, 0.5},
        {"width without height applies scales", R"(<item name="arrowBar" x="5" width="10" scaleX="2"/>)", 0.5, 5, 0,
         2, 1, 0.5},
        {"width and height size it", R"(<item name="box" x="1" y="2" width="100" height="60" scaleX="9"/>)", 0, 1, 2,
         2, 3, 0},
        {"rotation of zero", R"(<item name="r" rotation="0"/>)", 0.5, 0, 0, 1, 1, 0},
        {"rotation in degrees", R"(<item name="grid" rotation="-90"/>)", 0, 0, 0, 1, 1, -std::numbers::pi / 2},
    };
    for (const auto& c : cases) {
        auto doc = kit::XmlDocument::parse(c.item);
        const LayoutItem item(doc.root());
        kit::Quad quad(50, 20);
        // Starting away from 1 shows that an item without scales sets the scale back to 1 and does
        // not leave it alone.
        quad.setScale(3);
        quad.setRotation(c.startRotation);
        item.applyTo(quad);
        EXPECT_DOUBLE_EQ(quad.x(), c.x) << c.label;
        EXPECT_DOUBLE_EQ(quad.y(), c.y) << c.label;
        EXPECT_NEAR(quad.scaleX(), c.scaleX, 1e-9) << c.label;
        EXPECT_NEAR(quad.scaleY(), c.scaleY, 1e-9) << c.label;
        EXPECT_NEAR(quad.rotation(), c.rotation, 1e-12) << c.label;
    }
}

TEST(LayoutItem, aTextItemGivesTheFieldItsBoxAndFontSizeNotAScale) {
    auto doc = kit::XmlDocument::parse(R"(<item name="menu_turns" x="30" y="40" width="200" height="50" scaleX="24"/>)");
    const LayoutItem item(doc.root());
    kit::TextField field(10, 10, "12");
    item.applyToText(field);
    EXPECT_EQ(field.x(), 30);
    EXPECT_EQ(field.y(), 40);
    EXPECT_EQ(field.fontSize(), 24);
    // The 24 went into the font size, so the scale must stay 1; otherwise the text would be
    // enlarged twice.
    EXPECT_EQ(field.scaleX(), 1);
    EXPECT_EQ(field.scaleY(), 1);
    EXPECT_DOUBLE_EQ(field.width(), 200);
    EXPECT_DOUBLE_EQ(field.height(), 50);
    EXPECT_EQ(field.rotation(), 0);
}

TEST(LayoutItem, isAPlainRecordByPropertyName) {
    LayoutItem item;
    EXPECT_TRUE(item.setProperty("height", 77));
    EXPECT_TRUE(item.setProperty("rotation", 0));
    EXPECT_FALSE(item.setProperty("alpha", 1));
    EXPECT_EQ(item.height, 77);
    // Setting the rotation by name also raises the flag, even for the value 0, so applyTo can tell
    // a rotation of zero from none given.
    EXPECT_TRUE(item.setRotation);
    EXPECT_EQ(item.getProperty("height"), 77);
    EXPECT_EQ(item.getProperty("fontSize"), std::nullopt);
}

}  // namespace
}  // namespace pelk
