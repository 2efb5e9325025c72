/*
 * Reads a menu's name, puzzle and node data, and leaves building the node tree to the layout
 * factory on request.
 */
#include "game/data/MenuData.h"

#include "game/view/menuLayout/MLNode.h"
#include "game/view/menuLayout/MenuLayoutFactory.h"

namespace pelk {

bool MenuData::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != "MenuData") return false;
    name = xml.attributeText("name");
    puzzle = xml.attributeText("puzzle");
    _rootNode = kit::XmlDocument::copyOf(xml.firstChild("Node"));
    return true;
}

// Each call goes through the factory again, so changes to one returned tree do not reach the
// stored data.
std::shared_ptr<MLNode> MenuData::getRootNode() const { return MenuLayoutFactory::makeNode(rootNodeData()); }

}  // namespace pelk
