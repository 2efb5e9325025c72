/*
 * Builds a tree of menu nodes from XML, with positions and sizes given in tiles, and redraws it
 * whenever a theme is passed down. Reading recurses through the factory, which makes each child
 * node with its own subtree. An update then walks the same tree, children before the node's own
 * drawing, and may switch theme at a node for everything below it. Theme and texture lookups go
 * through one replaceable pair of functions shared by all nodes.
 */
#include "game/view/menuLayout/MLNode.h"

#include <cmath>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/ThemeData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/menuLayout/MenuLayoutFactory.h"
#include "kit/render/Texture.h"
#include "kit/util/Number.h"

namespace pelk {

namespace {

// The asset manager of Root, looked up at the moment of use.
MLNode::Assets assetManagerLookups() {
    // Root is asked on each call, so the lookups kept in the static below follow a later change of
    // its assets.
    return {[](const std::string& name) {
                const auto assets = Root::assets;
                return assets ? assets->getTheme(name) : nullptr;
            },
            [](const std::string& name) {
                return Root::texture(name);
            }};
}

MLNode::Assets& currentAssets() {
    static MLNode::Assets assets = assetManagerLookups();
    return assets;
}

// A present attribute that reads as a number; an unreadable one counts as absent.
std::optional<double> numberAttribute(const kit::XmlElement& xml, std::string_view name) {
    // Absent and unreadable values both leave the caller's field untouched, so defaults survive.
    if (!xml.hasAttribute(name)) return std::nullopt;
    const double value = xml.attributeNumber(name);
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

}  // namespace

void MLNode::setAssets(Assets assets) {
    // One lookup alone is enough to replace both; the one left empty then finds nothing, with no
    // fallback to Root.
    currentAssets() = assets.theme || assets.texture ? std::move(assets) : assetManagerLookups();
}

std::shared_ptr<ThemeData> MLNode::findTheme(const std::string& name) {
    const auto& find = currentAssets().theme;
    return find ? find(name) : nullptr;
}

std::shared_ptr<kit::Texture> MLNode::findTexture(const std::string& name) {
    const auto& find = currentAssets().texture;
    return find ? find(name) : nullptr;
}

bool MLNode::isFlagOn(std::string_view value) {
    std::string lower(value);
    // Lowers ASCII letters only: "No" becomes "no" and is off, while "off" or " 0" with its space
    // is on.
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower != "false" && lower != "0" && lower != "no";
}

void MLNode::initWithXML(const kit::XmlElement& xml) {
    const double tile = Constants::tileSize;
    setName(xml.attributeText("name"));
    // With a tile of 32, x="2.5" puts the node at 80; the scales below are plain factors and are
    // not multiplied.
    if (auto x = numberAttribute(xml, "x")) setX(*x * tile);
    if (auto y = numberAttribute(xml, "y")) setY(*y * tile);
    if (auto width = numberAttribute(xml, "width")) dataWidth = *width * tile;
    if (auto height = numberAttribute(xml, "height")) dataHeight = *height * tile;
    if (auto scaleX = numberAttribute(xml, "scaleX")) setScaleX(*scaleX);
    if (auto scaleY = numberAttribute(xml, "scaleY")) setScaleY(*scaleY);
    // First, since setting the colour clears the theme colour.
    setColour(static_cast<std::uint32_t>(kit::toInt(xml.attributeNumber("colour", 0))));
    themeColour = xml.attributeInt("themeColour", -1);
    themeColourLabel = xml.attribute("themeColourLabel");
    overrideTheme = xml.attribute("theme");
    for (const auto& child : xml.children()) {
        if (auto node = MenuLayoutFactory::makeNode(child)) addChild(node);
    }
}

void MLNode::update(const MenuLayoutUpdate& update) {
    currentTheme = update.theme;
    MenuLayoutUpdate forChildren = update;
    if (overrideTheme) {
        // An unknown name gives a null theme, which also replaces the inherited one for the
        // children.
        currentTheme = findTheme(*overrideTheme);
        // A copy, so that the caller's update, shared with this node's siblings, keeps its theme.
        forChildren = update.copy();
        forChildren.theme = currentTheme;
    }
    // The children present when the update began, held so that an update that reshapes the tree is safe.
    const std::vector<Child> children = this->children();
    for (const auto& child : children) {
        if (auto* node = dynamic_cast<MLNode*>(child.get())) node->update(forChildren);
    }
    if (_drawing) {
        removeChild(_drawing.get());
        _drawing.reset();
    }
    // Added last, the new drawing lies above the child nodes.
    _drawing = makeDrawing();
    if (_drawing) {
        // Touches pass through the drawing to the nodes beneath it.
        _drawing->setTouchable(false);
        addChild(_drawing);
    }
}

std::uint32_t MLNode::getColour() {
    if (themeColourLabel && currentTheme) {
        const auto found = currentTheme->themeColourLabels.find(*themeColourLabel);
        // A label colour of 0 counts as not found and leaves themeColour as it was.
        if (found != currentTheme->themeColourLabels.end() && found->second != 0) {
            themeColour = static_cast<int>(found->second);
        }
    }
    return _colour;
}

void MLNode::setColour(std::uint32_t colour) {
    _colour = colour;
    themeColour = -1;
    themeColourLabel.reset();
}

}  // namespace pelk
