#pragma once

#include <string>

#include "game/view/menuLayout/MLNode.h"

namespace pelk {

// A menu-layout node drawn as a text field of its area, aligned to the top; owned by its tree.
class MLLabel : public MLNode {
public:
    // Adds "text", "font", "fontSize" (in tiles) and "bold" ("false", "0" and "no" in any case are off).
    void initWithXML(const kit::XmlElement& xml) override;

    std::string text;
    std::string font;
    double fontSize = 12;
    bool bold = false;

protected:
    std::shared_ptr<kit::DisplayObject> makeDrawing() override;
};

}  // namespace pelk
