#pragma once

#include <string>

#include "game/view/menuLayout/MLNode.h"

namespace pelk {

// A menu-layout node drawn as a named texture at its own size; owned by its tree.
class MLImage : public MLNode {
public:
    // Adds "image" and "inTheme".
    void initWithXML(const kit::XmlElement& xml) override;

    std::string image;
    // Kept from the file; nothing uses it.
    bool inTheme = false;

protected:
    std::shared_ptr<kit::DisplayObject> makeDrawing() override;
};

}  // namespace pelk
