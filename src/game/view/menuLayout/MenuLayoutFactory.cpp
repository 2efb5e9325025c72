/*
 * Chooses a node class by element name and lets the new node read its own element. It works in
 * recursion with MLNode::initWithXML(), which calls makeNode() for each child element, so the
 * whole subtree is built when the outermost call returns.
 */
#include "game/view/menuLayout/MenuLayoutFactory.h"

#include "game/view/menuLayout/MLColour.h"
#include "game/view/menuLayout/MLImage.h"
#include "game/view/menuLayout/MLLabel.h"
#include "game/view/menuLayout/MLNode.h"
#include "game/view/menuLayout/MLTrigger.h"

namespace pelk {

std::shared_ptr<MLNode> MenuLayoutFactory::makeNode(const kit::XmlElement& xml) {
    if (xml.isEmpty()) return nullptr;
    const std::string kind = xml.localName();
    std::shared_ptr<MLNode> node;
    // Names must match exactly, case included.
    if (kind == "Node") {
        node = std::make_shared<MLNode>();
    } else if (kind == "Colour") {
        node = std::make_shared<MLColour>();
    } else if (kind == "Label") {
        node = std::make_shared<MLLabel>();
    } else if (kind == "Image") {
        node = std::make_shared<MLImage>();
    } else if (kind == "Trigger") {
        node = std::make_shared<MLTrigger>();
    } else {
        return nullptr;
    }
    // Virtual, so each kind reads its extra attributes as well.
    node->initWithXML(xml);
    return node;
}

}  // namespace pelk
