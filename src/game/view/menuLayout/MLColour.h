#pragma once

#include "game/view/menuLayout/MLNode.h"

namespace pelk {

// A menu-layout node drawn as a solid rectangle of its area in its colour; owned by its tree.
class MLColour : public MLNode {
protected:
    std::shared_ptr<kit::DisplayObject> makeDrawing() override;
};

}  // namespace pelk
