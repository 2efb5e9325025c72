#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/view/menuLayout/MenuLayoutUpdate.h"
#include "kit/display/Sprite.h"
#include "kit/xml/XmlElement.h"

namespace kit {
class Texture;
}

namespace pelk {

class ThemeData;

// A plain node of a menu-layout tree, laid out in tiles; the base of the drawing kinds. The tree owns its nodes
// as display children; whoever built the root (MenuLayoutFactory) owns the tree.
class MLNode : public kit::Sprite {
public:
    // Where nodes find themes and textures by name: the asset manager of Root, unless a test sets others (setting
    // empty lookups restores it).
    struct Assets {
        std::function<std::shared_ptr<ThemeData>(const std::string&)> theme;
        std::function<std::shared_ptr<kit::Texture>(const std::string&)> texture;
    };
    static void setAssets(Assets assets);
    static std::shared_ptr<ThemeData> findTheme(const std::string& name);
    static std::shared_ptr<kit::Texture> findTexture(const std::string& name);

    // Reads the node's attributes, then builds a node of each child element and adds those that are nodes.
    virtual void initWithXML(const kit::XmlElement& xml);
    // Takes the update's theme (or its own override), updates the child nodes, then redraws.
    virtual void update(const MenuLayoutUpdate& update);

    // Resolves a theme colour label into themeColour when it can; the answer is always the node's own colour.
    std::uint32_t getColour();
    std::uint32_t colour() const { return _colour; }
    // Clears the theme colour and its label.
    void setColour(std::uint32_t colour);

    double dataWidth = 0;
    double dataHeight = 0;
    int themeColour = -1;
    std::optional<std::string> themeColourLabel;
    std::optional<std::string> overrideTheme;
    std::shared_ptr<ThemeData> currentTheme;

protected:
    // The flags of the menu files: "false", "0" and "no" (any case) are off, any other value is on.
    static bool isFlagOn(std::string_view value);

    // The drawing of a kind, remade on each update; none for plain nodes.
    virtual std::shared_ptr<kit::DisplayObject> makeDrawing() { return nullptr; }

private:
    std::uint32_t _colour = 0;
    std::shared_ptr<kit::DisplayObject> _drawing;
};

}  // namespace pelk
