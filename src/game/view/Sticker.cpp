#include "game/view/Sticker.h"

#include <cmath>
#include <numbers>

#include "game/view/CornerClipImage.h"
#include "game/view/StickerAnimNode.h"
#include "game/view/StickerAnimNodeEvent.h"
#include "game/view/StickerBGFilter.h"
#include "kit/render/Painter.h"
#include "kit/render/Texture.h"

namespace pelk {

namespace {

std::shared_ptr<kit::Texture> cut(const std::shared_ptr<kit::Texture>& texture, double width, double height) {
    return texture ? kit::Texture::fromTexture(texture, {0, 0, width, height}) : nullptr;
}

}  // namespace

Sticker::Sticker(const std::shared_ptr<kit::Texture>& front, const std::shared_ptr<kit::Texture>& back)
    : animationNode(std::make_shared<StickerAnimNode>()) {
    const double w = front ? front->width() : 0;
    const double h = front ? front->height() : 0;
    _contentSize = {w, h};
    _middle = {w / 2, h / 2};
    _contentRad = std::hypot(_middle.x, _middle.y);
    _content = std::make_shared<CornerClipImage>(cut(front, w, h));
    _contentFlipside = std::make_shared<CornerClipImage>(cut(back ? back : front, w, h));
    if (!back) _contentFlipside->setFilter(std::make_shared<StickerBGFilter>());
    _contentFlipside->setPivotX(_middle.x);
    _contentFlipside->setPivotY(_middle.y);
    _contentFlipside->setScaleY(-1);

    addChild(animationNode);
    addChild(_content);
    addChild(_contentFlipside);
    _eventMap.addMap(*animationNode, StickerAnimNodeEvent::MOVED, kit::listen(this, &Sticker::onNodeMoved));
    updateFold();
}

void Sticker::onNodeMoved(kit::Event&) { updateFold(); }

void Sticker::updateFold() {
    const kit::Point d{animationNode->x(), animationNode->y()};
    _currentFlipDist = _contentRad - std::hypot(d.x, d.y);
    // x before y on purpose: u = (sin a, cos a) points away from d, so a flat sheet folds at (0, -1), off its top.
    _currentFlipAngle = std::atan2(d.x, d.y) + std::numbers::pi;
    const kit::Point u{std::sin(_currentFlipAngle), std::cos(_currentFlipAngle)};
    _currentFlipPos = {_middle.x + u.x * _currentFlipDist, _middle.y + u.y * _currentFlipDist};
    // With its pivot on the middle and scaleY -1, this places the back face as the sheet's mirror image across
    // the fold line.
    _contentFlipside->setRotation(-2 * _currentFlipAngle);
    _contentFlipside->setPosition(_middle.x + 2 * u.x * _currentFlipDist, _middle.y + 2 * u.y * _currentFlipDist);
}

void Sticker::render(kit::Painter& painter, double parentAlpha) {
    const double alpha = parentAlpha * this->alpha();
    // Only the sign reaches the faces; a sheet of no size still folds the right way.
    const double side = _contentRad > 0 ? _currentFlipDist / _contentRad : _currentFlipDist;
    for (const auto& [face, distance] : {std::pair{_content.get(), side}, std::pair{_contentFlipside.get(), -side}}) {
        if (!face->hasVisibleArea()) continue;
        painter.pushState();
        painter.prependMatrix(face->transformationMatrix());
        painter.setBlendMode(face->blendMode());
        face->renderWithTweak(painter, alpha, _contentSize, _currentFlipPos, distance, _currentFlipAngle);
        painter.popState();
    }
}

kit::Rectangle Sticker::getBounds(const kit::DisplayObject* targetSpace) const {
    // The whole sheet, whatever cut the front's quad holds from the last frame.
    return _content->getTransformationMatrix(targetSpace).transformBounds({0, 0, _contentSize.x, _contentSize.y});
}

void Sticker::dispose() {
    _eventMap.removeAllMappedEvents();
    kit::DisplayObjectContainer::dispose();
}

}  // namespace pelk
