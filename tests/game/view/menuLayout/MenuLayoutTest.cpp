/*
 * Checks how menu layouts are read from XML into a tree of nodes and how an update turns that tree
 * into drawings. The fixture parses a stored menu and supplies lookups that know one theme and one
 * texture. Building sets only positions and attributes; update() then passes a theme down the tree
 * and appends each node's drawing after its child nodes. That order is what the helpers here use
 * to tell a drawing from a node.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/MenuData.h"
#include "game/data/ThemeData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/menuLayout/MLColour.h"
#include "game/view/menuLayout/MLImage.h"
#include "game/view/menuLayout/MLLabel.h"
#include "game/view/menuLayout/MLNode.h"
#include "game/view/menuLayout/MLTrigger.h"
#include "game/view/menuLayout/MenuLayoutFactory.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Texture.h"
#include "kit/text/TextField.h"
#include "kit/xml/XmlDocument.h"

namespace {

using pelk::MLNode;

// A file that cannot be opened gives an empty string, and the fixture's assertions on the parsed
// menu then stop the test.
std::string readFixture() {
    std::ifstream in(std::string(PELK_FIXTURES_DIR) + "/menuLayout/TestMenu.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<pelk::ThemeData> theme(const std::string& name) {
    auto data = std::make_shared<pelk::ThemeData>();
    data->name = name;
    return data;
}

template <class T>
T* childNamed(const kit::DisplayObjectContainer& parent, const std::string& name) {
    // Looks at direct children only, and the first one with the name decides: if its type differs
    // from T the result is null, even when a later child would match. The pointer is borrowed from
    // the parent.
    for (const auto& child : parent.children()) {
        if (child->name() == name) return dynamic_cast<T*>(child.get());
    }
    return nullptr;
}

// The drawing a node added on its last update: its last child that is not a node.
template <class T>
T* drawingOf(const MLNode& node) {
    if (node.children().empty()) return nullptr;
    auto* last = node.children().back().get();
    // If the last child is itself a node, nothing was drawn. The check comes before the cast to T
    // because a node is also a display object and would otherwise pass for a drawing when T is
    // that general.
    return dynamic_cast<MLNode*>(last) ? nullptr : dynamic_cast<T*>(last);
}

class MenuLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        star = kit::Texture::empty(30, 20);
        themeA = theme("themeA");
        themeB = theme("themeB");
        themeB->themeColourLabels["accent"] = 3;
        // Other names give null, which is how the "lost" image ends up without a texture. Both
        // lookups capture the fixture, so TearDown has to replace them before it is destroyed.
        MLNode::setAssets({[this](const std::string& name) { return name == "themeB" ? themeB : nullptr; },
                           [this](const std::string& name) { return name == "star" ? star : nullptr; }});
        doc = kit::XmlDocument::parse(readFixture());
        ASSERT_TRUE(menu.initWithXML(doc.root()));
        root = menu.getRootNode();
        ASSERT_TRUE(root);
    }
    void TearDown() override { MLNode::setAssets({}); }

    std::shared_ptr<kit::Texture> star;
    std::shared_ptr<pelk::ThemeData> themeA;
    std::shared_ptr<pelk::ThemeData> themeB;
    kit::XmlDocument doc;
    pelk::MenuData menu;
    std::shared_ptr<MLNode> root;
};

TEST_F(MenuLayoutTest, buildsTheKindsInDocumentOrderInTilesAndSkipsUnknownSubtrees) {
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->x(), 64);
    EXPECT_EQ(root->y(), 128);
    EXPECT_EQ(root->dataWidth, 512);
    EXPECT_EQ(root->dataHeight, 256);
    std::vector<std::string> names;
    for (const auto& child : root->children()) names.push_back(child->name());
    // The list is exact, so an unknown element in the fixture must leave neither a node of its own
    // nor its children in the root.
    EXPECT_EQ(names, (std::vector<std::string>{"backing", "themed", "title", "loud", "icon", "lost", "tap"}));
    EXPECT_TRUE(childNamed<pelk::MLColour>(*root, "backing"));
    EXPECT_TRUE(childNamed<pelk::MLTrigger>(*root, "tap"));

    auto* title = childNamed<pelk::MLLabel>(*root, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(title->font, "ui");
    EXPECT_EQ(title->fontSize, 32);
    EXPECT_FALSE(title->bold);
    EXPECT_TRUE(childNamed<pelk::MLLabel>(*root, "loud")->bold);
    auto* icon = childNamed<pelk::MLImage>(*root, "icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image, "star");
    EXPECT_FALSE(icon->inTheme);
    EXPECT_EQ(icon->scaleX(), 2);
    EXPECT_EQ(icon->scaleY(), 0.5);
    // Absent attributes leave the node as made.
    auto* themed = childNamed<MLNode>(*root, "themed");
    EXPECT_EQ(themed->x(), 32);
    EXPECT_EQ(themed->y(), 0);
    EXPECT_EQ(themed->scaleX(), 1);
}

// The comparison ignores case, and other text, even an empty value or "off", counts as on. The
// same values are tried on a label and on an image to show that both flags follow one rule.
TEST_F(MenuLayoutTest, flagsAreOffOnlyForFalseZeroOrNo) {
    const struct {
        const char* value;
        bool isOn;
    } cases[] = {{"false", false}, {"FALSE", false}, {"0", false}, {"No", false}, {"true", true},
                 {"1", true},      {"", true},       {"off", true}, {"nope", true}};
    for (const auto& c : cases) {
        auto xml = kit::XmlDocument::parse(std::string(R"(<Label bold=")") + c.value + R"(" />)");
        auto label = std::dynamic_pointer_cast<pelk::MLLabel>(pelk::MenuLayoutFactory::makeNode(xml.root()));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->bold, c.isOn) << c.value;
        auto image = kit::XmlDocument::parse(std::string(R"(<Image inTheme=")") + c.value + R"(" />)");
        auto node = std::dynamic_pointer_cast<pelk::MLImage>(pelk::MenuLayoutFactory::makeNode(image.root()));
        EXPECT_EQ(node->inTheme, c.isOn) << c.value;
    }
    // An unknown element gives null rather than a plain node.
    auto none = kit::XmlDocument::parse("<Other/>");
    EXPECT_EQ(pelk::MenuLayoutFactory::makeNode(none.root()), nullptr);
}

TEST_F(MenuLayoutTest, colourReadsDecimalOrHexAndSettingItClearsTheThemeColour) {
    const struct {
        const char* attribute;
        std::uint32_t colour;
    } cases[] = {{"", 0}, {R"(colour="0xFF8000")", 0xFF8000}, {R"(colour="255")", 255},
                 {R"(colour="red")", 0}, {R"(colour="0xFFFFFFFF")", 0xFFFFFFFF}};
    // Every case also carries a themeColour of 2, which must survive: reading a colour from XML
    // does not clear it, whereas setColour does. Text that is no number gives 0, and a full 32-bit
    // value is kept whole.
    for (const auto& c : cases) {
        auto xml = kit::XmlDocument::parse(std::string("<Colour ") + c.attribute + R"( themeColour="2"/>)");
        auto node = pelk::MenuLayoutFactory::makeNode(xml.root());
        EXPECT_EQ(node->colour(), c.colour) << c.attribute;
        EXPECT_EQ(node->themeColour, 2);
    }
    auto xml = kit::XmlDocument::parse(R"(<Node themeColour="2" themeColourLabel="accent"/>)");
    auto node = pelk::MenuLayoutFactory::makeNode(xml.root());
    node->setColour(0x123456);
    // -1 stands for no theme colour. The label is dropped too, so a later update cannot resolve it
    // and bring the theme colour back.
    EXPECT_EQ(node->themeColour, -1);
    EXPECT_FALSE(node->themeColourLabel);
}

TEST_F(MenuLayoutTest, updateDrawsEachKindAboveItsChildrenAndRedrawsOnTheNextUpdate) {
    root->update({themeA});
    auto* backing = childNamed<pelk::MLColour>(*root, "backing");
    auto* quad = drawingOf<kit::Quad>(*backing);
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->colour(), 0x000000u);
    EXPECT_EQ(quad->width(), 512);
    EXPECT_EQ(quad->height(), 256);
    // The drawing must not catch touches itself.
    EXPECT_FALSE(quad->touchable());

    auto* title = drawingOf<kit::TextField>(*childNamed<MLNode>(*root, "title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->fontSize(), 32);
    EXPECT_EQ(title->colour(), 0xFFFFFFu);
    EXPECT_EQ(title->vAlign(), kit::TextField::TOP);

    auto* image = drawingOf<kit::Image>(*childNamed<MLNode>(*root, "icon"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->texture(), star);
    // With no texture found, the image node adds no child at all instead of an empty image.
    EXPECT_TRUE(childNamed<MLNode>(*root, "lost")->children().empty());
    // Plain nodes and triggers draw nothing.
    EXPECT_EQ(drawingOf<kit::DisplayObject>(*childNamed<MLNode>(*root, "tap")), nullptr);

    root->update({themeA});
    // Still one child after the second update, so the earlier drawing was replaced and not stacked
    // under the new one.
    EXPECT_EQ(backing->children().size(), 1u);
    EXPECT_NE(drawingOf<kit::Quad>(*backing), nullptr);
}

TEST_F(MenuLayoutTest, aThemeOverrideReachesItsSubtreeOnlyAndResolvesLabels) {
    root->update({themeA});
    auto* themed = childNamed<MLNode>(*root, "themed");
    auto* deep = childNamed<MLNode>(*themed, "deep");
    EXPECT_EQ(root->currentTheme, themeA);
    // The override holds for the node that names it and for those below. The sibling "title" keeps
    // the theme passed to update().
    EXPECT_EQ(themed->currentTheme, themeB);
    EXPECT_EQ(deep->currentTheme, themeB);
    EXPECT_EQ(childNamed<MLNode>(*root, "title")->currentTheme, themeA);
    // The label resolves to an index; the drawing still uses the node's own colour.
    EXPECT_EQ(deep->themeColour, 3);
    EXPECT_EQ(drawingOf<kit::Quad>(*deep)->colour(), 0x00FF00u);
}

TEST_F(MenuLayoutTest, aTriggerHitsStrictlyInsideAndRecordsTheTileInItsParent) {
    auto* tap = childNamed<pelk::MLTrigger>(*root, "tap");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->hitTest({10, 10}), tap);
    // The tile counts from the parent's origin. With tiles of 64 units and the trigger at tile (2,
    // 1), the point (10, 10) falls in its first tile, (2, 1), and (127, 63) in the next one along,
    // (3, 1).
    EXPECT_EQ(tap->touchPoint, (kit::Point{2, 1}));
    EXPECT_EQ(tap->hitTest({127, 63}), tap);
    EXPECT_EQ(tap->touchPoint, (kit::Point{3, 1}));
    // The trigger is 128 by 64, and points exactly on any of its four edges miss.
    for (const kit::Point miss : {kit::Point{0, 10}, kit::Point{128, 10}, kit::Point{10, 0}, kit::Point{10, 64},
                                  kit::Point{-1, 10}}) {
        EXPECT_EQ(tap->hitTest(miss), nullptr) << miss.x << ", " << miss.y;
    }
    // A miss leaves the point of the last hit in place.
    EXPECT_EQ(tap->touchPoint, (kit::Point{3, 1}));
}

TEST_F(MenuLayoutTest, findsThemesAndTexturesInTheAssetManagerByDefault) {
    // Empty lookups make the nodes fall back to the asset manager published through Root.
    MLNode::setAssets({});
    auto assets = std::make_shared<pelk::VandrelAssetManager>();
    assets->addTexture("star", star);
    assets->addTheme("themeB", themeB);
    const auto previous = pelk::Root::assets;
    pelk::Root::assets = assets;
    root->update({themeA});
    // Put back before the checks, because the ASSERT below may leave the test early and the
    // pointer is shared with other tests.
    pelk::Root::assets = previous;
    EXPECT_EQ(childNamed<MLNode>(*root, "themed")->currentTheme, themeB);
    ASSERT_TRUE(drawingOf<kit::Image>(*childNamed<MLNode>(*root, "icon")));
}

TEST_F(MenuLayoutTest, aMenuWithoutARootNodeBuildsNothing) {
    auto empty = kit::XmlDocument::parse(R"(<MenuData name="empty"/>)");
    pelk::MenuData data;
    // Reading succeeds without a root node; its absence shows only as a null from getRootNode().
    ASSERT_TRUE(data.initWithXML(empty.root()));
    EXPECT_EQ(data.getRootNode(), nullptr);
}

}  // namespace
