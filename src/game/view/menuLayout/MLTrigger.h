#pragma once

#include "game/view/menuLayout/MLNode.h"
#include "kit/display/Point.h"

namespace pelk {

// A menu-layout touch area of its data size; remembers the tile last touched. Owned by its tree.
class MLTrigger : public MLNode {
public:
    // Hits only strictly inside the area; a hit records the tile under the point in the parent's grid.
    kit::DisplayObject* hitTest(const kit::Point& localPoint) override;

    kit::Point touchPoint;
};

}  // namespace pelk
