/*
 * Draws a hint arrow from a palette circle to a grid circle and reveals it in stages. The
 * constructor places both circles, chooses an elbow or a straight arrow from the distances, lays
 * the bars out at zero length and only then starts the tweens. From there the completion callbacks
 * carry control on: palette circle, first leg, second leg on an elbow, then the head and the grid
 * circle together. The stages only change alpha, scaleX and visibility, so the geometry has to be
 * final before start is called.
 */
#include "game/view/HintOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/data/LayoutData.h"
#include "game/events/HintEvent.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/input/TouchEvent.h"

namespace pelk {

namespace {

constexpr double PALLET_FADE_SECONDS = 0.3;
constexpr double GROW_DELAY_SECONDS = 0.5;
constexpr double HEAD_FADE_SECONDS = 0.1;
constexpr double GRID_FADE_DELAY_SECONDS = 0.2;
constexpr double GRID_FADE_SECONDS = 0.4;
// The head's pivot stands this far above its bottom edge, so the bar's end hides under the head's base.
constexpr double HEAD_BASE_INSET = 0.25;

std::shared_ptr<kit::Image> image(const char* texture) {
    return std::make_shared<kit::Image>(Root::texture(texture));
}

void centrePivot(kit::Image& picture) {
    const auto& texture = picture.texture();
    if (!texture) return;
    // The pivot is in the picture's unscaled units, so it comes from the texture's size and not
    // from the width the layout has given the picture.
    picture.setPivotX(texture->width() / 2);
    picture.setPivotY(texture->height() / 2);
}

}  // namespace

HintOverlay::HintOverlay(const kit::Point& startPoint, const kit::Point& endPoint, double delaySeconds)
    : _palletCircle(image("hintIconHollow1")), _gridCircle(image("hintIconHollow2")),
      _arrowHead(image("hintArrow")) {
    const auto layoutHolder = Root::layout(LAYOUT);
    const LayoutData* layout = layoutHolder.get();

    LayoutData::itemOrDefault(layout, "palletCircle").applyTo(*_palletCircle);
    // Read back after applyTo, so the item's own x and y act as an offset from the point passed
    // in.
    _palletCircle->setPosition(_palletCircle->x() + startPoint.x, _palletCircle->y() + startPoint.y);
    centrePivot(*_palletCircle);
    LayoutData::itemOrDefault(layout, "gridCircle").applyTo(*_gridCircle);
    _gridCircle->setPosition(_gridCircle->x() + endPoint.x, _gridCircle->y() + endPoint.y);
    centrePivot(*_gridCircle);
    LayoutData::itemOrDefault(layout, "arrowHead").applyTo(*_arrowHead);

    _palletCentre = {_palletCircle->x(), _palletCircle->y()};
    _gridCentre = {_gridCircle->x(), _gridCircle->y()};
    _palletWidth = _palletCircle->width();
    _palletHeight = _palletCircle->height();
    _gridWidth = _gridCircle->width();
    // Measured before standHead turns the head, so this is its length along the arrow.
    _headHeight = _arrowHead->height();
    _thickness = LayoutData::itemOrDefault(layout, "arrowBar").width;
    const double speed = LayoutData::itemOrDefault(layout, "arrowSpeed").width;
    // The item's presence alone is the switch; its values are not read. Without a layout the
    // vertical leg comes first.
    const bool isXFirst = layout && layout->item("arrowXFirst");

    const double dx = _palletCentre.x - _gridCentre.x;
    const double dy = _palletCentre.y - _gridCentre.y;
    // A layout without a speed draws the arrow at once.
    const double tx = speed > 0 ? std::abs(dx) / speed : 0;
    const double ty = speed > 0 ? std::abs(dy) / speed : 0;
    // With a speed of 200, dx = 300 and dy = 100, tx is 1.5 and ty 0.5; x first gives leg 1 1.5
    // seconds and leg 2 0.5.
    _t1 = isXFirst ? tx : ty;
    _t2 = isXFirst ? ty : tx;
    const double across = isXFirst ? std::abs(dy) : std::abs(dx);
    // The second leg must have room for the head, the bar's thickness and the grid circle's
    // radius. With a head of 30, a thickness of 10 and a grid circle 60 wide, 70 or more across
    // makes an elbow and 69 a straight arrow.
    _isElbow = across >= _headHeight + _thickness + _gridWidth / 2;

    _palletCircle->setTouchable(false);
    _arrowHead->setTouchable(false);
    if (_isElbow) {
        layOutElbow(isXFirst);
    } else {
        layOutStraight();
    }
    _palletCircle->setAlpha(0);
    _gridCircle->setAlpha(0);
    _arrowHead->setAlpha(0);

    // Later children are drawn over earlier ones, so the head goes in last to cover the bar's end.
    addChild(_palletCircle);
    addChild(_gridCircle);
    addChild(_leg1);
    if (_leg2) addChild(_leg2);
    addChild(_arrowHead);
    eventMap.addMap(*_gridCircle, kit::TouchEvent::TOUCH, kit::listen(this, &HintOverlay::onGridCircleTouch));
    start(delaySeconds);
}

void HintOverlay::onGridCircleTouch(kit::TouchEvent& event) {
    if (!event.getTouch(_gridCircle.get(), kit::Touch::BEGAN)) return;
    HintEvent move(HintEvent::DO_MOVE);
    dispatchEvent(move);
}

void HintOverlay::layOutElbow(bool isXFirst) {
    const kit::Point& p = _palletCentre;
    const kit::Point& g = _gridCentre;
    const double b = _thickness;
    const double dx = p.x - g.x;
    const double dy = p.y - g.y;
    if (isXFirst) {
        // The palette stands beside the grid: across to the cell's column, then up or down to the cell.
        const double lx = dx - _palletWidth / 2 - b / 2;
        // The leg runs left only, so it counts on the palette lying right of the cell. It ends
        // half a thickness past the cell's column, which fills the corner under leg 2. With p.x =
        // 300, g.x = 100, a circle 60 wide and b = 10, it starts at 260, is 165 long and ends at
        // 95.
        _leg1 = makeLeg({p.x - _palletWidth / 2 - b, p.y}, -1, 0, lx);
        const double reach = _palletWidth / 2 + _headHeight + b / 2;
        if (dy > 0) {
            // The bar stops half the palette circle's width plus the head's height short of the
            // cell's centre. With p.y = 200, g.y = 50, a circle 60 wide, a head of 30 and b = 10,
            // reach is 65 and ly 85, so the bar runs from 195 up to 110, where the head stands.
            const double ly = dy - reach;
            _leg2 = makeLeg({g.x, p.y - b / 2}, 0, -1, ly);
            standHead({g.x, p.y - b / 2 - ly}, 0);
        } else {
            // The same sum with signs turned: for dy = -150 and those sizes ly is -85, so the bar
            // is 85 long and subtracting ly moves the head down, to 290 when p.y is 200.
            const double ly = dy + reach;
            _leg2 = makeLeg({g.x, p.y + b / 2}, 0, 1, -ly);
            standHead({g.x, p.y + b / 2 - ly}, std::numbers::pi);
        }
    } else {
        // The palette lies under the grid: up to the cell's row, then along it to the cell.
        const double ly = dy - _palletHeight / 2 - b / 2;
        _leg1 = makeLeg({p.x, p.y - _palletHeight / 2 - b}, 0, -1, ly);
        // The same construction with the axes swapped, measured from the palette circle's height
        // instead of its width.
        const double reach = _palletHeight / 2 + _headHeight + b / 2;
        if (dx > 0) {
            const double lx = dx - reach;
            _leg2 = makeLeg({p.x - b / 2, g.y}, -1, 0, lx);
            standHead({p.x - b / 2 - lx, g.y}, -std::numbers::pi / 2);
        } else {
            const double lx = dx + reach;
            _leg2 = makeLeg({p.x + b / 2, g.y}, 1, 0, -lx);
            standHead({p.x + b / 2 - lx, g.y}, std::numbers::pi / 2);
        }
    }
    _leg2->setVisible(false);
}

void HintOverlay::layOutStraight() {
    const kit::Point& p = _palletCentre;
    const kit::Point& g = _gridCentre;
    const double dx = p.x - g.x;
    const double dy = p.y - g.y;
    const double theta = std::atan2(dy, dx);
    // From P towards G; taken from the angle so that two points in one place still give a direction.
    const double ux = -std::cos(theta);
    const double uy = -std::sin(theta);
    // What is left between the circles once both radii and the head are taken off. Centres 200
    // apart with circles 60 wide and a head of 30 leave 110, and the head then stands 140 from the
    // palette's centre.
    const double length = std::hypot(dx, dy) - _headHeight - _gridWidth / 2 - _palletWidth / 2;
    const double from = _palletWidth / 2;
    _leg1 = makeLeg({p.x + ux * from, p.y + uy * from}, ux, uy, length);
    // The head's picture points up at rotation 0, hence the quarter turn: a cell straight to the
    // left has theta 0 and turns the head by minus half pi.
    standHead({p.x + ux * (length + from), p.y + uy * (length + from)}, theta - std::numbers::pi / 2);
}

std::shared_ptr<kit::Quad> HintOverlay::makeLeg(const kit::Point& from, double ux, double uy, double length) {
    // Circles this close leave no room for a bar: it would run back over the palette circle. The head still
    // points at the cell from where it stands.
    auto leg = std::make_shared<kit::Quad>(std::max(0.0, length), _thickness, 0xFFFFFF);
    // The pivot lies on the bar's centre line at its starting end, so the bar turns about `from`
    // and grows away from it as scaleX goes from 0 to 1.
    leg->setPivotY(_thickness / 2);
    leg->setRotation(std::atan2(uy, ux));
    leg->setPosition(from.x, from.y);
    leg->setScaleX(0);
    leg->setTouchable(false);
    return leg;
}

void HintOverlay::standHead(const kit::Point& at, double rotation) {
    const auto& texture = _arrowHead->texture();
    if (texture) {
        const double scaleY = _arrowHead->scaleY() != 0 ? std::abs(_arrowHead->scaleY()) : 1;
        _arrowHead->setPivotX(texture->width() / 2);
        // The inset is divided by the scale because the pivot is in texture units: at a scale of
        // 0.5 it is 0.5 there, which is 0.25 on the overlay. A zero scale counts as 1 to keep the
        // division valid.
        _arrowHead->setPivotY(texture->height() - HEAD_BASE_INSET / scaleY);
    }
    _arrowHead->setPosition(at.x, at.y);
    _arrowHead->setRotation(rotation);
}

void HintOverlay::start(double delaySeconds) {
    auto tween = kit::Juggler::instance().tween(_palletCircle, PALLET_FADE_SECONDS, {{"alpha", 1}});
    // The callback holds a bare this, so the tween is given the overlay's guard as owner. With no
    // extra delay the fade starts at 0.8 seconds and ends at 1.1, and the first leg starts growing
    // at 1.6.
    tween->setDelay(delaySeconds + START_SECONDS).setOwner(guard()).onComplete([this] { growLeg1(); });
    _tween1 = tween;
}

void HintOverlay::growLeg1() {
    // The straight leg takes the time of both axes, whatever its drawn length.
    const double seconds = _isElbow ? _t1 : _t1 + _t2;
    auto tween = kit::Juggler::instance().tween(_leg1, seconds, {{"scaleX", 1}}, kit::Transitions::EASE_IN_OUT);
    tween->setDelay(GROW_DELAY_SECONDS).setOwner(guard()).onComplete([this] {
        if (_isElbow) {
            growLeg2();
        } else {
            showEnd();
        }
    });
    _tween2 = tween;
}

void HintOverlay::growLeg2() {
    _leg2->setVisible(true);
    auto tween = kit::Juggler::instance().tween(_leg2, _t2, {{"scaleX", 1}}, kit::Transitions::EASE_IN_OUT);
    tween->setOwner(guard()).onComplete([this] { showEnd(); });
    _tween3 = tween;
}

void HintOverlay::showEnd() {
    auto& juggler = kit::Juggler::instance();
    // Both tweens start together: the head is fully shown after 0.1 seconds, and the grid circle
    // fades in from 0.2 to 0.6.
    _tween4 = juggler.tween(_arrowHead, HEAD_FADE_SECONDS, {{"alpha", 1}});
    auto grid = juggler.tween(_gridCircle, GRID_FADE_SECONDS, {{"alpha", 1}});
    grid->setDelay(GRID_FADE_DELAY_SECONDS);
    _tween1 = grid;
}

void HintOverlay::dispose() {
    eventMap.removeAllMappedEvents();
    // The handles are cleared before the base class is disposed, so no completion callback goes on
    // to start another stage.
    _tween1 = {};
    _tween2 = {};
    _tween3 = {};
    _tween4 = {};
    kit::Sprite::dispose();
}

}  // namespace pelk
