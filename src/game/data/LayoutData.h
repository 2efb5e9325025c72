#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/data/LayoutItem.h"

namespace kit {
class XmlElement;
}

namespace pelk {

// One fixed layout file: its items by name. Held by the asset manager under the file's name attribute; screens
// look items up and apply them or read their numbers.
class LayoutData {
public:
    static constexpr const char* ELEMENT_NAME = "LayoutData";

    // False, leaving the items as they were, unless the element is a "LayoutData"; otherwise the items are those
    // of its "item" children, a later item of a name replacing an earlier one.
    bool initWithXML(const kit::XmlElement& xml);

    // Null when the layout has no item of that name.
    std::shared_ptr<LayoutItem> item(const std::string& name) const;
    // A copy of the item, or an item with every default when the layout (null for none) has no item of that name.
    static LayoutItem itemOrDefault(const LayoutData* layout, const std::string& name);

    std::map<std::string, std::shared_ptr<LayoutItem>> items;
};

}  // namespace pelk
