/*
 * Reads a texture name from the layout and, at each update, looks the texture up afresh to draw
 * it.
 */
#include "game/view/menuLayout/MLImage.h"

#include "kit/display/Image.h"

namespace pelk {

void MLImage::initWithXML(const kit::XmlElement& xml) {
    MLNode::initWithXML(xml);
    image = xml.attributeText("image");
    if (auto value = xml.attribute("inTheme")) inTheme = isFlagOn(*value);
}

std::shared_ptr<kit::DisplayObject> MLImage::makeDrawing() {
    auto texture = findTexture(image);
    // An unknown name leaves the node without a drawing.
    if (!texture) return nullptr;
    return std::make_shared<kit::Image>(std::move(texture));
}

}  // namespace pelk
