#pragma once

#include <memory>
#include <string>

#include "kit/anim/PropertyTarget.h"

namespace pelk {

// One registration of the auto-sizer: an element and the item name it follows; owned by the auto-sizer.
// The element is held weakly, so a registration never keeps a screen's object alive.
class AutoSizeEntry {
public:
    AutoSizeEntry(const std::shared_ptr<kit::PropertyTarget>& element, std::string layout)
        : element(element), layout(std::move(layout)), _identity(element.get()) {}

    // True while the element lives and is that very object.
    bool isFor(const kit::PropertyTarget* other) const { return _identity == other && !element.expired(); }

    std::weak_ptr<kit::PropertyTarget> element;
    std::string layout;

private:
    const kit::PropertyTarget* _identity;
};

}  // namespace pelk
