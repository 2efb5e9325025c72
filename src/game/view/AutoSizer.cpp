/*
 * Keeps a list of weakly held elements, each tied to an item name, and writes into them the values
 * the current layout gives for that item. Registration, a layout change and a resize all end in
 * apply(), which evaluates with the last stored width and height, so those and the layout's
 * variables must be up to date first. Entries made while no layout is set simply wait for one. An
 * entry and its stage listener are taken away together, on request or when the element leaves the
 * stage.
 */
#include "game/view/AutoSizer.h"

#include <cmath>
#include <sstream>

#include "game/data/Constants.h"
#include "kit/display/DisplayObject.h"
#include "kit/events/EventDispatcher.h"
#include "kit/events/Listener.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

// Fifteen digits keep large sizes out of exponent form: at the stream's default of six, 1234567
// would print as 1.23457e+06.
std::string formatNumber(double value) {
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

// Null for an element that dispatches no events; callers then skip the listener.
kit::EventDispatcher* dispatcherOf(kit::PropertyTarget& element) { return dynamic_cast<kit::EventDispatcher*>(&element); }

// A pivot that is a fraction of the element's own, unscaled size; only display objects have bounds to measure.
void setPivotFraction(kit::PropertyTarget& element, bool horizontal, double fraction) {
    auto* object = dynamic_cast<kit::DisplayObject*>(&element);
    if (!object) return;
    const kit::Rectangle bounds = object->getBounds(object);
    if (horizontal) {
        object->setPivotX(bounds.width * fraction);
    } else {
        object->setPivotY(bounds.height * fraction);
    }
}

}  // namespace

AutoSizer& AutoSizer::instance() {
    static AutoSizer sizer;
    return sizer;
}

void AutoSizer::onResize() {
    _width = Constants::layoutWidth;
    _height = Constants::layoutHeight;
    // The variables come first, because apply() reads their values for each entry.
    if (_currentLayout) _currentLayout->reequateVars(_width, _height);
    applyAll();
    kit::Log::line("resizing: width:" + formatNumber(_width) + ", height:" + formatNumber(_height));
}

void AutoSizer::onElementLeftStage(kit::Event& event) {
    kit::EventDispatcher* dispatcher = event.currentTarget();
    if (!dispatcher) return;
    _eventMap.removeMap(*dispatcher, kit::Event::REMOVED_FROM_STAGE, kit::listen(this, &AutoSizer::onElementLeftStage));
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        const auto element = it->element.lock();
        if (element && dispatcherOf(*element) == dispatcher) {
            // Erasing invalidates the iterator, so the loop must end here.
            _entries.erase(it);
            return;
        }
    }
}

bool AutoSizer::isEnabled() { return Constants::autoSize.has_value() && !Constants::autoSize->empty(); }

void AutoSizer::setCurrentLayout(std::shared_ptr<LayoutDataAuto> layout) {
    // Compared by pointer: handing in the current layout again does nothing, even if its contents
    // have changed.
    if (layout == _currentLayout) return;
    _currentLayout = std::move(layout);
    if (_currentLayout) _currentLayout->reequateVars(_width, _height);
    applyAll();
}

void AutoSizer::addElement(const std::shared_ptr<kit::PropertyTarget>& element, const std::string& layout,
                           bool manualRemove) {
    if (!isEnabled() || !element) return;
    _entries.emplace_back(element, layout);
    apply(_entries.back());
    if (manualRemove) return;
    if (auto* dispatcher = dispatcherOf(*element)) {
        _eventMap.addMap(*dispatcher, kit::Event::REMOVED_FROM_STAGE, kit::listen(this, &AutoSizer::onElementLeftStage));
    }
}

void AutoSizer::removeElement(const kit::PropertyTarget* element) {
    if (!isEnabled() || !element) return;
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (!it->isFor(element)) continue;
        // isFor() has just found the element alive, so this lock succeeds; it must be taken before
        // the erase destroys the entry.
        const auto held = it->element.lock();
        _entries.erase(it);
        // Called after the erase, so that the search sees only the entries that remain.
        if (auto* dispatcher = dispatcherOf(*held)) dropListenerIfUnused(*dispatcher);
        return;
    }
}

void AutoSizer::applyAll() {
    // Elements that died without leaving a stage, such as plain records, are swept out here.
    std::erase_if(_entries, [](const AutoSizeEntry& entry) { return entry.element.expired(); });
    // By index over copies: an element's setter may register or remove objects while we apply.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const AutoSizeEntry entry = _entries[i];
        apply(entry);
    }
}

void AutoSizer::apply(const AutoSizeEntry& entry) const {
    if (!_currentLayout) return;
    const auto item = _currentLayout->items.find(entry.layout);
    // An item name the layout lacks is passed over silently and the element keeps its values.
    if (item == _currentLayout->items.end()) return;
    const auto element = entry.element.lock();
    if (!element) return;
    // Held by value: a setter that swaps the current layout must not pull the item from under us.
    const auto layout = _currentLayout;
    for (const auto& property : item->second.properties) {
        const double v = property.evaluate(layout->getExpression(), layout->getValues(), _width, _height);
        // These two names are handled here instead of going to setProperty(): with bounds 200
        // wide, 0.5 puts the pivot at 100.
        if (property.property == "pivotXPerc") {
            setPivotFraction(*element, true, v);
        } else if (property.property == "pivotYPerc") {
            setPivotFraction(*element, false, v);
        } else if (!element->setProperty(property.property, v)) {
            // A refused property is only logged; the item's remaining ones are still applied.
            kit::Log::line("[AutoSizer] unknown property \"" + property.property + "\" of item \"" + entry.layout +
                           "\" refused");
        }
    }
}

void AutoSizer::dropListenerIfUnused(kit::EventDispatcher& dispatcher) {
    for (const auto& entry : _entries) {
        const auto element = entry.element.lock();
        // One element may have several entries sharing the listener, so it stays while one of them
        // is left.
        if (element && dispatcherOf(*element) == &dispatcher) return;
    }
    _eventMap.removeMap(dispatcher, kit::Event::REMOVED_FROM_STAGE, kit::listen(this, &AutoSizer::onElementLeftStage));
}

}  // namespace pelk
