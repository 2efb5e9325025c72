/*
 * Turns each coordinate write into an event from which Sticker recomputes its fold.
 */
#include "game/view/StickerAnimNode.h"

#include "game/view/StickerAnimNodeEvent.h"

namespace pelk {

StickerAnimNode::StickerAnimNode() {
    setVisible(false);
    setTouchable(false);
}

void StickerAnimNode::setX(double value) {
    // Store first: updateFold reads the node's x() back.
    kit::DisplayObject::setX(value);
    StickerAnimNodeEvent moved;
    dispatchEvent(moved);
}

void StickerAnimNode::setY(double value) {
    kit::DisplayObject::setY(value);
    StickerAnimNodeEvent moved;
    // Setting x, then y folds twice, first with the old y.
    dispatchEvent(moved);
}

kit::Rectangle StickerAnimNode::getBounds(const kit::DisplayObject* targetSpace) const {
    return kit::DisplayObject::getBounds(targetSpace);
}

}  // namespace pelk
