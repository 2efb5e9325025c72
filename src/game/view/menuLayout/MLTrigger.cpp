/*
 * Tests touches against the node's data size instead of its drawn content, and notes the tile that
 * was hit.
 */
#include "game/view/menuLayout/MLTrigger.h"

#include <cmath>

#include "game/data/Constants.h"

namespace pelk {

kit::DisplayObject* MLTrigger::hitTest(const kit::Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (!(localPoint.x > 0 && localPoint.x < dataWidth && localPoint.y > 0 && localPoint.y < dataHeight)) {
        return nullptr;
    }
    const double tile = Constants::tileSize;
    // Adding the node's position turns the local point into the parent's space: with a tile of 32,
    // x() of 64 and a local x of 40, 104 / 32 is 3.25, so tile 3. A miss keeps the earlier value.
    touchPoint = {std::floor((localPoint.x + x()) / tile), std::floor((localPoint.y + y()) / tile)};
    return this;
}

}  // namespace pelk
