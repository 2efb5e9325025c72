/*
 * Reads a layout element into a map of shared items and finds them by name.
 */
#include "game/data/LayoutData.h"

#include "kit/xml/XmlElement.h"

namespace pelk {

bool LayoutData::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != ELEMENT_NAME) return false;
    std::map<std::string, std::shared_ptr<LayoutItem>> read;
    for (const auto& element : xml.children("item")) {
        read[element.attributeText("name")] = std::make_shared<LayoutItem>(element);
    }
    // Replaces the whole map, so no item of an earlier read remains; a holder of an old item keeps
    // it alive.
    items = std::move(read);
    return true;
}

std::shared_ptr<LayoutItem> LayoutData::item(const std::string& name) const {
    auto found = items.find(name);
    return found == items.end() ? nullptr : found->second;
}

LayoutItem LayoutData::itemOrDefault(const LayoutData* layout, const std::string& name) {
    const auto found = layout ? layout->item(name) : nullptr;
    // Changing the returned copy leaves the shared item untouched.
    return found ? *found : LayoutItem{};
}

}  // namespace pelk
