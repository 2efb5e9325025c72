#pragma once

#include <memory>

#include "game/utils/EventMap.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Point.h"

namespace kit {
class Event;
class Painter;
class Texture;
}  // namespace kit

namespace pelk {

class CornerClipImage;
class StickerAnimNode;

// A sheet of paper cut from one texture that folds back over itself along a line set by its invisible node:
// with the node at the origin it lies flat; moving the node to an offset d folds the sheet's far point C to
// C + 2d, the back of the sheet showing on the folded part. Owned like any display object; it owns its node and
// both faces.
//
// The back face is the back texture's region of the front's size (the back texture must be at least that big),
// or, without one, the front paled half-way to white; either way it takes the sticker's alpha.
class Sticker : public kit::DisplayObjectContainer {
public:
    explicit Sticker(const std::shared_ptr<kit::Texture>& front, const std::shared_ptr<kit::Texture>& back = nullptr);

    // Draws the front, then the back over it, each in its own transform and cut at the fold line. The node is
    // never drawn.
    void render(kit::Painter& painter, double parentAlpha) override;
    // The front face's bounds only: the back face may lie far outside the sheet while folded.
    kit::Rectangle getBounds(const kit::DisplayObject* targetSpace) const override;
    void dispose() override;

    // Set or tween its x and y; every set moves the fold at once.
    const std::shared_ptr<StickerAnimNode> animationNode;

    // The fold derived from the node: f, a (radians) and P.
    double currentFlipDist() const { return _currentFlipDist; }
    double currentFlipAngle() const { return _currentFlipAngle; }
    const kit::Point& currentFlipPos() const { return _currentFlipPos; }
    const std::shared_ptr<CornerClipImage>& content() const { return _content; }
    const std::shared_ptr<CornerClipImage>& contentFlipside() const { return _contentFlipside; }

private:
    void onNodeMoved(kit::Event& event);
    void updateFold();

    kit::Point _contentSize;
    kit::Point _middle;
    double _contentRad = 0;
    std::shared_ptr<CornerClipImage> _content;
    std::shared_ptr<CornerClipImage> _contentFlipside;
    double _currentFlipDist = 0;
    double _currentFlipAngle = 0;
    kit::Point _currentFlipPos;
    EventMap _eventMap;
};

}  // namespace pelk
