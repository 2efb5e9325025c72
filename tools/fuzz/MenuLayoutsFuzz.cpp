// Feeds any text to the menu reader and builds the node tree it describes, then updates it twice under a theme
// (the second update replaces every drawing of the first) and touches it; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/data/MenuData.h"
#include "game/data/ThemeData.h"
#include "game/view/menuLayout/MLNode.h"
#include "game/view/menuLayout/MenuLayoutUpdate.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

// The theme of every update, and the one that a node's "theme" attribute finds when it names "theme1".
std::shared_ptr<pelk::ThemeData> theme() {
    static const auto shared = [] {
        auto made = std::make_shared<pelk::ThemeData>();
        made->name = "theme1";
        made->numColours = 4;
        made->themeColourLabels = {{"paper", 0xF0E0D0}, {"none", 0}};
        return made;
    }();
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kit::Log::setSink([](const std::string&) {});
    pelk::MLNode::setAssets({[](const std::string& name) { return name == "theme1" ? theme() : nullptr; },
                             [](const std::string&) { return nullptr; }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = kit::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    pelk::MenuData menu;
    if (!menu.initWithXML(doc.root())) return 0;
    auto root = menu.getRootNode();
    if (!root) return 0;
    pelk::MenuLayoutUpdate update;
    update.theme = theme();
    root->update(update);
    root->update(update);
    root->getColour();
    for (double at : {1.0, 32.0, 100.0}) root->hitTest({at, at});
    root->dispose();
    return 0;
}
