#pragma once

#include "kit/display/DisplayObject.h"

namespace pelk {

// The invisible handle of a Sticker's fold: its offset from the sticker's origin sets the fold. Owned by its
// sticker as a child; callers set or tween its x and y.
class StickerAnimNode : public kit::DisplayObject {
public:
    StickerAnimNode();

    // Each stores the value, then sends "onSANMoved" on the node.
    void setX(double value) override;
    void setY(double value) override;

    kit::Rectangle getBounds(const kit::DisplayObject* targetSpace) const override;
};

}  // namespace pelk
