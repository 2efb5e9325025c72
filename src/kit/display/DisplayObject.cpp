/*
 * Keeps an object's transform as separate numbers (position, pivot, scale, skew, rotation) and
 * builds the matrix from them only when it is asked for. The setters store a number and flag the
 * cached matrix as stale; transformationMatrix() rebuilds it on the next read.
 * getTransformationMatrix() chains these matrices along the parent pointers, and the point
 * conversions, the default bounds and through them the sizes rest on that chain. Access by name
 * goes through a table of getters and setters, so it ends in the same code as a direct call.
 */
#include "kit/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Stage.h"
#include "kit/render/FragmentFilter.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

// Into [-pi, pi] in constant time: fmod is exact, so an angle within a few turns comes out as stepping by whole
// turns would give it, and one of 1e16 no longer takes for ever.
double normaliseAngle(double radians) {
    // An infinite or NaN angle becomes 0, since it would otherwise spread through sine and cosine
    // into the whole matrix.
    if (!std::isfinite(radians)) return 0;
    constexpr double pi = std::numbers::pi;
    // fmod keeps the sign of its argument and stays within one turn of 0, so a single correction
    // is enough: 4 becomes 4 - 6.283 = -2.283.
    double angle = std::fmod(radians, 2 * pi);
    if (angle < -pi) angle += 2 * pi;
    else if (angle > pi) angle -= 2 * pi;
    return angle;
}

// The accessors are plain function pointers, which lambdas without captures convert to, so the
// table can be constexpr.
struct NamedProperty {
    std::string_view name;
    double (*get)(const DisplayObject&);
    void (*set)(DisplayObject&, double);
};

// Through the virtual setters, so that subclasses see every change a tween or layout makes.
constexpr NamedProperty PROPERTIES[] = {
    {"x", [](const DisplayObject& o) { return o.x(); }, [](DisplayObject& o, double v) { o.setX(v); }},
    {"y", [](const DisplayObject& o) { return o.y(); }, [](DisplayObject& o, double v) { o.setY(v); }},
    {"scaleX", [](const DisplayObject& o) { return o.scaleX(); }, [](DisplayObject& o, double v) { o.setScaleX(v); }},
    {"scaleY", [](const DisplayObject& o) { return o.scaleY(); }, [](DisplayObject& o, double v) { o.setScaleY(v); }},
    {"rotation", [](const DisplayObject& o) { return o.rotation(); },
     [](DisplayObject& o, double v) { o.setRotation(v); }},
    {"alpha", [](const DisplayObject& o) { return o.alpha(); }, [](DisplayObject& o, double v) { o.setAlpha(v); }},
    {"pivotX", [](const DisplayObject& o) { return o.pivotX(); }, [](DisplayObject& o, double v) { o.setPivotX(v); }},
    {"pivotY", [](const DisplayObject& o) { return o.pivotY(); }, [](DisplayObject& o, double v) { o.setPivotY(v); }},
    {"width", [](const DisplayObject& o) { return o.width(); }, [](DisplayObject& o, double v) { o.setWidth(v); }},
    {"height", [](const DisplayObject& o) { return o.height(); }, [](DisplayObject& o, double v) { o.setHeight(v); }},
    {"skewX", [](const DisplayObject& o) { return o.skewX(); }, [](DisplayObject& o, double v) { o.setSkewX(v); }},
    {"skewY", [](const DisplayObject& o) { return o.skewY(); }, [](DisplayObject& o, double v) { o.setSkewY(v); }},
    {"visible", [](const DisplayObject& o) { return o.visible() ? 1.0 : 0.0; },
     [](DisplayObject& o, double v) { o.setVisible(v != 0); }},
};

const NamedProperty* findProperty(std::string_view name) {
    for (const auto& property : PROPERTIES) {
        if (property.name == name) return &property;
    }
    return nullptr;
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

// The returned reference is to the cached member, so its contents change when the matrix is
// rebuilt after a later setter; copy it to keep a value.
const Matrix& DisplayObject::transformationMatrix() const {
    if (_isTransformDirty) {
        Matrix& m = _transformationMatrix;
        if (_skewX == 0 && _skewY == 0) {
            if (_rotation == 0) {
                // The plain case needs no trigonometry and sets the translation as well. With x
                // 100, pivotX 10 and scaleX 2, tx is 80, so the pivot lands on 10 * 2 + 80 = 100,
                // which is x.
                m = {_scaleX, 0, 0, _scaleY, _x - _pivotX * _scaleX, _y - _pivotY * _scaleY};
            } else {
                const double cosR = std::cos(_rotation), sinR = std::sin(_rotation);
                m.a = _scaleX * cosR;
                m.b = _scaleX * sinR;
                m.c = _scaleY * -sinR;
                m.d = _scaleY * cosR;
            }
        } else {
            // skewY turns the x axis and skewX the y axis, so two equal skews amount to a
            // rotation.
            m.a = _scaleX * std::cos(_skewY + _rotation);
            m.b = _scaleX * std::sin(_skewY + _rotation);
            m.c = _scaleY * -std::sin(_skewX + _rotation);
            m.d = _scaleY * std::cos(_skewX + _rotation);
        }
        // The rotated and skewed cases have set only a to d so far; the pivot must go through
        // those finished values to get the translation.
        if (_skewX != 0 || _skewY != 0 || _rotation != 0) {
            m.tx = _x - _pivotX * m.a - _pivotY * m.c;
            m.ty = _y - _pivotX * m.b - _pivotY * m.d;
        }
        _isTransformDirty = false;
    }
    return _transformationMatrix;
}

// Writes the fields directly, so overridden setters such as setX are not called. The scales come
// out non-negative; a mirrored matrix is expressed through the skews: a = -1, d = 1 gives scaleX 1
// and skewY pi.
void DisplayObject::setTransformationMatrix(const Matrix& m) {
    _scaleX = std::hypot(m.a, m.b);
    _scaleY = std::hypot(m.c, m.d);
    _skewX = std::atan2(-m.c, m.d);
    _skewY = std::atan2(m.b, m.a);
    // Equal skews are folded into the rotation, with a tolerance for rounding in atan2.
    if (std::abs(_skewX - _skewY) < 1e-9) {
        _rotation = normaliseAngle(_skewY);
        _skewX = _skewY = 0;
    } else {
        _rotation = 0;
    }
    // The reverse of the translation step in transformationMatrix(), using the pivot that is kept.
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
        // Tested before the node's matrix is added, because the target's own transform leads out
        // of its space and must stay out of the result.
        if (node == targetSpace) return selfToRoot;
        selfToRoot.concat(node->transformationMatrix());
    }
    if (!targetSpace) return selfToRoot;
    // The target is elsewhere in the tree (or in another one): up to the top and down into the target.
    Matrix targetToRoot;
    for (const DisplayObject* node = targetSpace; node; node = node->_parent) targetToRoot.concat(node->transformationMatrix());
    // Both chains end above their roots, so going up one and back down the inverse of the other
    // joins the two spaces.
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
        // The parent may have held the last strong reference, so nothing here may touch the object
        // after this call.
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    if (_filter) _filter->dispose();
    setFilter(nullptr);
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

// The cast yields null when the topmost ancestor is not a Stage. Nothing is cached, so each call
// walks up the tree.
Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root())); }

double DisplayObject::width() const { return getBounds(_parent).width; }

double DisplayObject::height() const { return getBounds(_parent).height; }

void DisplayObject::setX(double value) { setTransformPart(_x, value); }

void DisplayObject::setY(double value) { setTransformPart(_y, value); }

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setPivotX(double value) { setTransformPart(_pivotX, value); }

void DisplayObject::setPivotY(double value) { setTransformPart(_pivotY, value); }

void DisplayObject::setScaleX(double value) { setTransformPart(_scaleX, value); }

void DisplayObject::setScaleY(double value) { setTransformPart(_scaleY, value); }

void DisplayObject::setScale(double value) {
    setScaleX(value);
    setScaleY(value);
}

// Normalising comes before the comparison with the stored value, so a full turn set on an angle of
// 0 asks for no redraw.
void DisplayObject::setSkewX(double value) { setTransformPart(_skewX, normaliseAngle(value)); }

void DisplayObject::setSkewY(double value) { setTransformPart(_skewY, normaliseAngle(value)); }

void DisplayObject::setRotation(double radians) { setTransformPart(_rotation, normaliseAngle(radians)); }

void DisplayObject::setAlpha(double value) {
    // NaN is caught first because clamp would let it through.
    const double alpha = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    if (alpha != _alpha) Redraw::mark();
    _alpha = alpha;
}

void DisplayObject::setWidth(double value) {
    // Measured at scale 1 so that the natural size (rotation included) decides the new scale.
    // Measured without a mark: the same width again asks for no redraw.
    const double previous = _scaleX;
    _scaleX = 1;
    // Without this flag width() could measure with the matrix of the old scale.
    _isTransformDirty = true;
    const double natural = width();
    _scaleX = previous;
    // The cached matrix now belongs to scale 1. If the new scale equals the old one, setScaleX()
    // returns early and flags nothing, so the flag must be set here: at scaleX 2 and natural width
    // 50, setWidth(100) is such a case.
    _isTransformDirty = true;
    setScaleX(natural != 0 ? value / natural : previous);
}

void DisplayObject::setHeight(double value) {
    const double previous = _scaleY;
    _scaleY = 1;
    _isTransformDirty = true;
    const double natural = height();
    _scaleY = previous;
    _isTransformDirty = true;
    // Through the virtual setter; a natural height of 0 keeps the old scale and avoids a division
    // by zero.
    setScaleY(natural != 0 ? value / natural : previous);
}

bool DisplayObject::setBlendMode(std::string_view name) {
    const auto mode = blendModeFromName(name);
    if (!mode) {
        Log::line("[DisplayObject] unknown blend mode \"" + std::string(name) + "\" refused");
        return false;
    }
    // The dereferenced value is a BlendMode, so this picks the other overload and does not
    // recurse.
    setBlendMode(*mode);
    return true;
}

std::optional<double> DisplayObject::getProperty(std::string_view name) const {
    const NamedProperty* property = findProperty(name);
    if (!property) return std::nullopt;
    return property->get(*this);
}

// True means that the name is known, not that the value was stored as given: "alpha" with 2
// returns true and stores 1.
bool DisplayObject::setProperty(std::string_view name, double value) {
    const NamedProperty* property = findProperty(name);
    if (!property) return false;
    property->set(*this, value);
    return true;
}

// The views point at string literals in the table, so they stay valid after the vector is gone.
std::vector<std::string_view> DisplayObject::propertyNames() {
    std::vector<std::string_view> names;
    for (const auto& property : PROPERTIES) names.push_back(property.name);
    return names;
}

EventDispatcher* DisplayObject::bubbleParent() const { return _parent; }

// Containers override this and dispatch to their whole subtree themselves, without calling this
// version on the descendants.
void DisplayObject::broadcastEvent(Event& event) { dispatchEvent(event); }

}  // namespace kit
