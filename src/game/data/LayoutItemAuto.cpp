/*
 * Reads the properties of an automatic-layout item and translates each anchor text into the code
 * that LayoutPropertyAuto::evaluate switches on. Expressions stay as text here; nothing is
 * computed until a stage size is known.
 */
#include "game/data/LayoutItemAuto.h"

#include <array>
#include <utility>

#include "kit/util/Log.h"
#include "kit/util/Number.h"

namespace pelk {

// The match is exact and case-sensitive: "top" and "T" both give ANCHOR_T, while "Top" gives
// ANCHOR_NONE.
int LayoutItemAuto::anchorCode(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, int>, 15> CODES = {{
        {"centerX", ANCHOR_CENTERX},
        {"centerY", ANCHOR_CENTERY},
        {"T", ANCHOR_T},
        {"top", ANCHOR_T},
        {"R", ANCHOR_R},
        {"right", ANCHOR_R},
        {"B", ANCHOR_B},
        {"bottom", ANCHOR_B},
        {"L", ANCHOR_L},
        {"left", ANCHOR_L},
        {"PHorizontal", ANCHOR_PERC_HORIZ},
        {"PH", ANCHOR_PERC_HORIZ},
        {"PVertical", ANCHOR_PERC_VERT},
        {"PV", ANCHOR_PERC_VERT},
        {"custom", ANCHOR_CUSTOM},
    }};
    for (const auto& [name, code] : CODES) {
        if (name == text) return code;
    }
    return ANCHOR_NONE;
}

void LayoutItemAuto::initWithXML(const kit::XmlElement& xml) {
    std::vector<LayoutPropertyAuto> read;
    for (const auto& element : xml.children("property")) {
        auto property = element.attribute("property");
        if (!property) {
            kit::Log::line("[LayoutItemAuto] invalid XML, no property");
            // Only the faulty property is dropped; the ones after it are still read.
            continue;
        }
        auto value = element.attribute("value");
        if (!value) {
            kit::Log::line("[LayoutItemAuto] invalid XML, no value");
            continue;
        }
        LayoutPropertyAuto entry;
        entry.property = std::move(*property);
        entry.value = std::move(*value);
        // An absent anchor ends as ANCHOR_NONE, which leaves the evaluated value unshifted.
        entry.anchor = anchorCode(element.attributeText("anchor"));
        entry.yIntercept = element.attributeNumber("yIntercept", 0);
        read.push_back(std::move(entry));
    }
    // Replaces the earlier properties even when none could be read, so a second read never mixes
    // two elements.
    properties = std::move(read);
}

}  // namespace pelk
