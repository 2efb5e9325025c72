/*
 * Draws a layout node as one quad, sized and coloured from its attributes.
 */
#include "game/view/menuLayout/MLColour.h"

#include "kit/display/Quad.h"

namespace pelk {

std::shared_ptr<kit::DisplayObject> MLColour::makeDrawing() {
    return std::make_shared<kit::Quad>(dataWidth, dataHeight, getColour());
}

}  // namespace pelk
