#include "game/data/MenuData.h"

namespace pelk {

bool MenuData::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != "MenuData") return false;
    name = xml.attributeText("name");
    puzzle = xml.attributeText("puzzle");
    _rootNode = kit::XmlDocument::copyOf(xml.firstChild("Node"));
    return true;
}

}  // namespace pelk
