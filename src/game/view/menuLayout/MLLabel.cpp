/*
 * Reads a label's text settings from the layout and makes a new text field from them at each
 * update.
 */
#include "game/view/menuLayout/MLLabel.h"

#include <cmath>

#include "game/data/Constants.h"
#include "kit/text/TextField.h"

namespace pelk {

void MLLabel::initWithXML(const kit::XmlElement& xml) {
    MLNode::initWithXML(xml);
    text = xml.attributeText("text");
    font = xml.attributeText("font");
    if (xml.hasAttribute("fontSize")) {
        const double size = xml.attributeNumber("fontSize");
        // A size of 0.5 with a tile size of 64 gives 32. A missing or unreadable size keeps the
        // default of 12, which is not scaled by the tile.
        if (!std::isnan(size)) fontSize = size * Constants::tileSize;
    }
    if (auto value = xml.attribute("bold")) bold = isFlagOn(*value);
}

std::shared_ptr<kit::DisplayObject> MLLabel::makeDrawing() {
    auto field = std::make_shared<kit::TextField>(dataWidth, dataHeight, text, font, fontSize, getColour(), bold);
    field->setVAlign(kit::TextField::TOP);
    return field;
}

}  // namespace pelk
