#include "kit/display/DisplayObjectContainer.h"

#include <algorithm>

#include "kit/display/Stage.h"
#include "kit/render/Painter.h"

namespace kit {

namespace {

const DisplayObjectContainer::Child& noChild() {
    static const DisplayObjectContainer::Child none;
    return none;
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (const Child& child : _children) {
        if (child->_parent == this) child->setParent(nullptr);
    }
}

const DisplayObjectContainer::Child& DisplayObjectContainer::addChild(const Child& child) {
    return addChildAt(child, numChildren());
}

const DisplayObjectContainer::Child& DisplayObjectContainer::addChildAt(const Child& child, int index) {
    if (!child || child.get() == this) return noChild();
    // A container cannot become its own descendant.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get()); asContainer && asContainer->contains(this)) {
        return noChild();
    }
    if (index < 0 || index > numChildren()) return noChild();
    const Child keep = child;
    if (child->_parent == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return getChildAt(getChildIndex(child.get()));
    }
    if (child->_parent) {
        child->_parent->removeChild(child.get());
        index = std::min(index, numChildren());
    }
    _children.insert(_children.begin() + index, keep);
    keep->setParent(this);
    Redraw::mark();

    Event added(Event::ADDED, true);
    keep->dispatchEvent(added);
    if (keep->_parent == this && stage()) {
        Event addedToStage(Event::ADDED_TO_STAGE);
        keep->broadcastEvent(addedToStage);
    }
    // Where it went unless a handler moved it: a search from the front made filling a container quadratic.
    if (index < numChildren() && _children[index] == keep) return _children[index];
    const int finalIndex = getChildIndex(keep.get());
    return finalIndex >= 0 ? getChildAt(finalIndex) : noChild();
}

DisplayObjectContainer::Child DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectContainer::Child DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    Child child = _children[index];
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage()) {
        Event removedFromStage(Event::REMOVED_FROM_STAGE);
        child->broadcastEvent(removedFromStage);
    }
    // Handlers may have moved the child already; take it out only from where it is now.
    if (child->_parent == this) {
        const int now = index < numChildren() && _children[index] == child ? index : getChildIndex(child.get());
        if (now >= 0) _children.erase(_children.begin() + now);
        child->setParent(nullptr);
        Redraw::mark();
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    if (begin < 0 || begin > end) return;
    // The children of the range when asked, each once, whatever their handlers move meanwhile; the last first,
    // so that no child is moved up for every one that leaves before it (which made emptying quadratic).
    const std::vector<Child> leaving(_children.begin() + begin, _children.begin() + end + 1);
    for (int k = static_cast<int>(leaving.size()) - 1; k >= 0; --k) {
        const Child& child = leaving[static_cast<std::size_t>(k)];
        if (child->_parent != this) continue;
        const int hint = begin + k;
        removeChildAt(hint < numChildren() && _children[hint] == child ? hint : getChildIndex(child.get()), dispose);
    }
}

const DisplayObjectContainer::Child& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return noChild();
    return _children[index];
}

DisplayObjectContainer::Child DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const Child& child : _children) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (_children[i].get() == child) return i;
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0 || index < 0 || index >= numChildren() || old == index) return;
    Child keep = _children[old];
    _children.erase(_children.begin() + old);
    _children.insert(_children.begin() + index, std::move(keep));
    Redraw::mark();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return;
    if (a != b) Redraw::mark();
    std::swap(_children[a], _children[b]);
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const Child&, const Child&)>& isLess) {
    if (std::is_sorted(_children.begin(), _children.end(), isLess)) return;
    std::stable_sort(_children.begin(), _children.end(), isLess);
    Redraw::mark();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node; node = node->parent()) {
        if (node == this) return true;
    }
    return false;
}

void DisplayObjectContainer::render(Painter& painter, double parentAlpha) {
    const double alpha = parentAlpha * this->alpha();
    // By index and holding each child, so that a render that changes the list never reads past it or draws a
    // child that is gone; copying the list instead cost an allocation and two counts per child every frame.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        const Child child = _children[i];
        painter.renderChild(*child, alpha);
    }
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (_children.empty()) return DisplayObject::getBounds(targetSpace);
    std::optional<Rectangle> bounds;
    for (const Child& child : _children) {
        const Rectangle childBounds = child->getBounds(targetSpace);
        bounds = bounds ? bounds->united(childBounds) : childBounds;
    }
    return *bounds;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject& child = *_children[i];
        if (!child.visible() || child.transformationMatrix().determinant() == 0) continue;
        const Point childPoint = child.transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = child.hitTest(childPoint)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::dispose() {
    const std::vector<Child> children = _children;
    for (const Child& child : children) child->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    // Everyone in the subtree at the start is reached, even when a handler rearranges it.
    // Objects not held by a shared_ptr (a stage on the stack) are reached through their address alone.
    std::vector<std::pair<DisplayObject*, std::shared_ptr<DisplayObject>>> everyone;
    std::vector<DisplayObject*> pending{this};
    while (!pending.empty()) {
        DisplayObject* node = pending.back();
        pending.pop_back();
        everyone.emplace_back(node, node->weak_from_this().lock());
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(node)) {
            for (auto it = container->_children.rbegin(); it != container->_children.rend(); ++it) pending.push_back(it->get());
        }
    }
    for (const auto& [node, keep] : everyone) {
        Event copy(event.type(), false);
        node->dispatchEvent(copy);
    }
}

}  // namespace kit
