#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/anim/PropertyTarget.h"
#include "kit/display/BlendMode.h"
#include "kit/display/Matrix.h"
#include "kit/display/Point.h"
#include "kit/display/Rectangle.h"
#include "kit/display/Redraw.h"
#include "kit/events/EventDispatcher.h"

namespace kit {

class DisplayObjectContainer;
class FragmentFilter;
class Painter;
class Stage;

// The base of everything on the display list: a transform, alpha, visibility, touchability and a blend mode.
//
// Ownership: display objects live in std::shared_ptr (make them with std::make_shared); a container holds its
// children strongly, and a child knows its parent by a plain pointer that the parent clears when it lets the
// child go, so nothing keeps a parent alive from below. Tweens and listeners hold objects weakly.
//
// Events: "added" and "removed" bubble from the child that changed parents; "addedToStage" and
// "removedFromStage" go to every object of the subtree that joins or leaves the stage, parents first.
class DisplayObject : public EventDispatcher, public PropertyTarget, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    // Draws the object with the painter's current state, which already holds its transform. Subclasses that
    // draw children themselves push the painter's state, prepend each child's matrix and pop again, or call
    // Painter::renderChild, which does all of that. A bare display object draws nothing.
    virtual void render(Painter& painter, double parentAlpha);

    // The bounds in the space of `targetSpace`; null means the space above the root of this object's tree (the
    // stage's, when it is on one). The bounds of an object with no area are its origin.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    Rectangle getBounds(const std::shared_ptr<DisplayObject>& targetSpace) const { return getBounds(targetSpace.get()); }
    // The topmost visible, touchable object under a point of this object's own space, or null.
    virtual DisplayObject* hitTest(const Point& localPoint);

    // The transform from this object's space into its parent's.
    const Matrix& transformationMatrix() const;
    // Sets x, y, scale, skew and rotation from a matrix; the pivot is kept.
    void setTransformationMatrix(const Matrix& matrix);
    // The transform from this object's space into the target's; null means the space above the root of the
    // tree, so the root's own transform is included.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& localPoint) const;
    Point globalToLocal(const Point& globalPoint) const;

    // Takes the object out of its parent; with dispose, disposes it too.
    void removeFromParent(bool dispose = false);
    // Drops listeners and the filter; containers dispose their children. The object stays usable as a value.
    virtual void dispose();

    DisplayObjectContainer* parent() const { return _parent; }
    // The root of the tree: the top-most ancestor, or the object itself.
    DisplayObject* root();
    const DisplayObject* root() const;
    // The stage, while the object is on it; else null.
    Stage* stage() const;

    double x() const { return _x; }
    double y() const { return _y; }
    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    double skewX() const { return _skewX; }
    double skewY() const { return _skewY; }
    // In radians.
    double rotation() const { return _rotation; }
    double alpha() const { return _alpha; }
    bool visible() const { return _visible; }
    bool touchable() const { return _touchable; }
    BlendMode blendMode() const { return _blendMode; }
    const std::string& name() const { return _name; }
    // The size of the bounds in the parent's space.
    double width() const;
    double height() const;

    virtual void setX(double value);
    virtual void setY(double value);
    void setPosition(double x, double y);
    void setPivotX(double value);
    void setPivotY(double value);
    virtual void setScaleX(double value);
    virtual void setScaleY(double value);
    void setScale(double value);
    void setSkewX(double value);
    void setSkewY(double value);
    // Normalised into [-pi, pi].
    virtual void setRotation(double radians);
    // Clamped into [0, 1].
    virtual void setAlpha(double value);
    virtual void setVisible(bool value) {
        if (value != _visible) Redraw::mark();
        _visible = value;
    }
    void setTouchable(bool value) { _touchable = value; }
    void setBlendMode(BlendMode mode) {
        if (mode != _blendMode) Redraw::mark();
        _blendMode = mode;
    }
    // By a name of blendModeFromName; an unknown name is logged and the mode kept.
    bool setBlendMode(std::string_view name);
    void setName(std::string_view name) { _name = name; }
    // Scales the object so that its size in the parent's space becomes the value; an object with no natural
    // size keeps its scale.
    virtual void setWidth(double value);
    virtual void setHeight(double value);

    const std::shared_ptr<FragmentFilter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<FragmentFilter> filter) {
        if (filter != _filter) Redraw::mark();
        _filter = std::move(filter);
    }

    // Whether a frame of this object draws anything at all.
    bool hasVisibleArea() const { return _alpha != 0 && _visible && _scaleX != 0 && _scaleY != 0; }

    // The names of propertyNames(); "visible" reads and takes 0 or 1.
    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;
    // "x", "y", "scaleX", "scaleY", "rotation", "alpha", "pivotX", "pivotY", "width", "height", "skewX", "skewY"
    // and "visible", from the one table that drives both calls above.
    static std::vector<std::string_view> propertyNames();

protected:
    EventDispatcher* bubbleParent() const override;
    // Called by the parent; dispatches no events.
    void setParent(DisplayObjectContainer* parent) { _parent = parent; }
    // Sends the event to this object and, in containers, to every descendant, parents first.
    virtual void broadcastEvent(Event& event);

private:
    friend class DisplayObjectContainer;

    void markTransformChanged() {
        _isTransformDirty = true;
        Redraw::mark();
    }
    // Sets a part of the transform; the same value again changes nothing and asks for no redraw.
    void setTransformPart(double& part, double value) {
        if (part == value) return;
        part = value;
        markTransformChanged();
    }

    DisplayObjectContainer* _parent = nullptr;
    double _x = 0;
    double _y = 0;
    double _pivotX = 0;
    double _pivotY = 0;
    double _scaleX = 1;
    double _scaleY = 1;
    double _skewX = 0;
    double _skewY = 0;
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    BlendMode _blendMode = BlendMode::AUTO;
    std::string _name;
    std::shared_ptr<FragmentFilter> _filter;
    mutable Matrix _transformationMatrix;
    mutable bool _isTransformDirty = true;
};

}  // namespace kit
