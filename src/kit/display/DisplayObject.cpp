#include "kit/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Stage.h"
#include "kit/render/FragmentFilter.h"

namespace kit {

namespace {

double normaliseAngle(double radians) {
    if (!std::isfinite(radians)) return 0;
    constexpr double pi = std::numbers::pi;
    while (radians < -pi) radians += 2 * pi;
    while (radians > pi) radians -= 2 * pi;
    return radians;
}

}  // namespace

DisplayObject::~DisplayObject() = default;

void DisplayObject::render(Painter&, double) {}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    const Point origin = getTransformationMatrix(targetSpace).transformPoint(0, 0);
    return {origin.x, origin.y, 0, 0};
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!_visible || !_touchable) return nullptr;
    const Rectangle bounds = getBounds(this);
    if (bounds.isEmpty()) return nullptr;
    return bounds.contains(localPoint) ? this : nullptr;
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (_isTransformDirty) {
        Matrix& m = _transformationMatrix;
        if (_skewX == 0 && _skewY == 0) {
            if (_rotation == 0) {
                m = {_scaleX, 0, 0, _scaleY, _x - _pivotX * _scaleX, _y - _pivotY * _scaleY};
            } else {
                const double cosR = std::cos(_rotation), sinR = std::sin(_rotation);
                m.a = _scaleX * cosR;
                m.b = _scaleX * sinR;
                m.c = _scaleY * -sinR;
                m.d = _scaleY * cosR;
            }
        } else {
            m.a = _scaleX * std::cos(_skewY + _rotation);
            m.b = _scaleX * std::sin(_skewY + _rotation);
            m.c = _scaleY * -std::sin(_skewX + _rotation);
            m.d = _scaleY * std::cos(_skewX + _rotation);
        }
        if (_skewX != 0 || _skewY != 0 || _rotation != 0) {
            m.tx = _x - _pivotX * m.a - _pivotY * m.c;
            m.ty = _y - _pivotX * m.b - _pivotY * m.d;
        }
        _isTransformDirty = false;
    }
    return _transformationMatrix;
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
    _scaleX = std::hypot(m.a, m.b);
    _scaleY = std::hypot(m.c, m.d);
    _skewX = std::atan2(-m.c, m.d);
    _skewY = std::atan2(m.b, m.a);
    if (std::abs(_skewX - _skewY) < 1e-9) {
        _rotation = normaliseAngle(_skewY);
        _skewX = _skewY = 0;
    } else {
        _rotation = 0;
    }
    _x = m.tx + _pivotX * m.a + _pivotY * m.c;
    _y = m.ty + _pivotX * m.b + _pivotY * m.d;
    markTransformChanged();
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace && targetSpace == _parent) return transformationMatrix();
    // Up to the target when it is an ancestor; with a null target, through the root's own transform too.
    Matrix selfToRoot;
    for (const DisplayObject* node = this; node; node = node->_parent) {
        if (node == targetSpace) return selfToRoot;
        selfToRoot.concat(node->transformationMatrix());
    }
    if (!targetSpace) return selfToRoot;
    // The target is elsewhere in the tree (or in another one): up to the top and down into the target.
    Matrix targetToRoot;
    for (const DisplayObject* node = targetSpace; node; node = node->_parent) targetToRoot.concat(node->transformationMatrix());
    return selfToRoot.then(targetToRoot.inverted());
}

Point DisplayObject::localToGlobal(const Point& localPoint) const {
    return getTransformationMatrix(nullptr).transformPoint(localPoint);
}

Point DisplayObject::globalToLocal(const Point& globalPoint) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(globalPoint);
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    if (_filter) _filter->dispose();
    _filter.reset();
    removeEventListeners();
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->_parent) node = node->_parent;
    return node;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* node = this;
    while (node->_parent) node = node->_parent;
    return node;
}

Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root())); }

double DisplayObject::width() const { return getBounds(_parent).width; }

double DisplayObject::height() const { return getBounds(_parent).height; }

void DisplayObject::setX(double value) {
    _x = value;
    markTransformChanged();
}

void DisplayObject::setY(double value) {
    _y = value;
    markTransformChanged();
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setPivotX(double value) {
    _pivotX = value;
    markTransformChanged();
}

void DisplayObject::setPivotY(double value) {
    _pivotY = value;
    markTransformChanged();
}

void DisplayObject::setScaleX(double value) {
    _scaleX = value;
    markTransformChanged();
}

void DisplayObject::setScaleY(double value) {
    _scaleY = value;
    markTransformChanged();
}

void DisplayObject::setScale(double value) {
    setScaleX(value);
    setScaleY(value);
}

void DisplayObject::setSkewX(double value) {
    _skewX = normaliseAngle(value);
    markTransformChanged();
}

void DisplayObject::setSkewY(double value) {
    _skewY = normaliseAngle(value);
    markTransformChanged();
}

void DisplayObject::setRotation(double radians) {
    _rotation = normaliseAngle(radians);
    markTransformChanged();
}

void DisplayObject::setAlpha(double value) { _alpha = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

void DisplayObject::setWidth(double value) {
    // Measured at scale 1 so that the natural size (rotation included) decides the new scale.
    const double previous = _scaleX;
    setScaleX(1);
    const double natural = width();
    setScaleX(natural != 0 ? value / natural : previous);
}

void DisplayObject::setHeight(double value) {
    const double previous = _scaleY;
    setScaleY(1);
    const double natural = height();
    setScaleY(natural != 0 ? value / natural : previous);
}

std::optional<double> DisplayObject::getProperty(std::string_view name) const {
    if (name == "x") return _x;
    if (name == "y") return _y;
    if (name == "scaleX") return _scaleX;
    if (name == "scaleY") return _scaleY;
    if (name == "rotation") return _rotation;
    if (name == "alpha") return _alpha;
    if (name == "pivotX") return _pivotX;
    if (name == "pivotY") return _pivotY;
    if (name == "width") return width();
    if (name == "height") return height();
    if (name == "skewX") return _skewX;
    if (name == "skewY") return _skewY;
    if (name == "visible") return _visible ? 1.0 : 0.0;
    return std::nullopt;
}

bool DisplayObject::setProperty(std::string_view name, double value) {
    if (name == "x") {
        setX(value);
    } else if (name == "y") {
        setY(value);
    } else if (name == "scaleX") {
        setScaleX(value);
    } else if (name == "scaleY") {
        setScaleY(value);
    } else if (name == "rotation") {
        setRotation(value);
    } else if (name == "alpha") {
        setAlpha(value);
    } else if (name == "pivotX") {
        setPivotX(value);
    } else if (name == "pivotY") {
        setPivotY(value);
    } else if (name == "width") {
        setWidth(value);
    } else if (name == "height") {
        setHeight(value);
    } else if (name == "skewX") {
        setSkewX(value);
    } else if (name == "skewY") {
        setSkewY(value);
    } else if (name == "visible") {
        setVisible(value != 0);
    } else {
        return false;
    }
    return true;
}

EventDispatcher* DisplayObject::bubbleParent() const { return _parent; }

void DisplayObject::broadcastEvent(Event& event) { dispatchEvent(event); }

}  // namespace kit
