#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "kit/display/DisplayObject.h"

namespace kit {

// A display object with children, drawn in order (the last on top). It owns its children.
//
// Children may be added, removed and reordered from inside event handlers, including those of the events the
// container itself sends; a child added to another container leaves its old parent first.
class DisplayObjectContainer : public DisplayObject {
public:
    using Child = std::shared_ptr<DisplayObject>;

    ~DisplayObjectContainer() override;

    // Adding a child that is already here moves it to the top (or to the index).
    const Child& addChild(const Child& child);
    const Child& addChildAt(const Child& child, int index);
    // Out-of-range indices and foreign children are refused with a null result.
    Child removeChild(const DisplayObject* child, bool dispose = false);
    Child removeChildAt(int index, bool dispose = false);
    // Removes the children from `begin` up to `end` inclusive; an end of -1 means the last child.
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(_children.size()); }
    // Null for an index out of range or a missing name.
    const Child& getChildAt(int index) const;
    Child getChildByName(std::string_view name) const;
    // -1 when the object is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // A stable sort.
    void sortChildren(const std::function<bool(const Child&, const Child&)>& isLess);
    // True for the container itself and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<Child>& children() const { return _children; }

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void dispose() override;

protected:
    void broadcastEvent(Event& event) override;

private:
    std::vector<Child> _children;
};

}  // namespace kit
