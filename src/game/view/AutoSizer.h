#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/LayoutDataAuto.h"
#include "game/utils/EventMap.h"
#include "game/view/AutoSizeEntry.h"
#include "kit/anim/PropertyTarget.h"
#include "kit/events/Event.h"
#include "kit/util/Guard.h"

namespace pelk {

// Binds screens' objects (display objects or plain records) to items of the current automatic layout and applies
// them on registration, on every stage resize and when the layout changes. The game uses the one instance().
class AutoSizer : public kit::Guarded {
public:
    static AutoSizer& instance();

    AutoSizer() = default;
    AutoSizer(const AutoSizer&) = delete;
    AutoSizer& operator=(const AutoSizer&) = delete;

    // W, the stage width in layout units; 100 until the first resize.
    double width() const { return _width; }
    const std::shared_ptr<LayoutDataAuto>& currentLayout() const { return _currentLayout; }

    // A layout other than the very one current becomes current, is evaluated and every entry is applied again.
    void setCurrentLayout(std::shared_ptr<LayoutDataAuto> layout);
    // Registers and applies at once. Without manualRemove a display object is followed until it first leaves
    // the stage. Ignored while Constants::autoSize is empty.
    void addElement(const std::shared_ptr<kit::PropertyTarget>& element, const std::string& layout,
                    bool manualRemove = false);
    // Removes the element's first entry only. Ignored while Constants::autoSize is empty.
    void removeElement(const kit::PropertyTarget* element);
    void removeElement(const std::shared_ptr<kit::PropertyTarget>& element) { removeElement(element.get()); }
    // Applies the item once and keeps no entry, for records and objects that must not move afterwards.
    void applyOnce(const std::shared_ptr<kit::PropertyTarget>& element, const std::string& layout) {
        addElement(element, layout, true);
        removeElement(element);
    }
    // Takes the new stage size from Constants and applies everything again.
    void onResize();

    std::size_t entryCount() const { return _entries.size(); }

private:
    static bool isEnabled();

    void applyAll();
    void apply(const AutoSizeEntry& entry) const;
    void onElementLeftStage(kit::Event& event);
    void dropListenerIfUnused(kit::EventDispatcher& dispatcher);

    std::vector<AutoSizeEntry> _entries;
    std::shared_ptr<LayoutDataAuto> _currentLayout;
    double _width = 100;
    double _height = 100;
    EventMap _eventMap;
};

}  // namespace pelk
