#pragma once

#include <string_view>
#include <vector>

#include "game/data/LayoutPropertyAuto.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

// One named item of an automatic layout: its properties in file order; owned by its LayoutDataAuto.
class LayoutItemAuto {
public:
    static constexpr int ANCHOR_NONE = 0;
    static constexpr int ANCHOR_CENTERX = 1;
    static constexpr int ANCHOR_CENTERY = 2;
    static constexpr int ANCHOR_T = 3;
    static constexpr int ANCHOR_R = 4;
    static constexpr int ANCHOR_B = 5;
    static constexpr int ANCHOR_L = 6;
    static constexpr int ANCHOR_PERC_HORIZ = 7;
    static constexpr int ANCHOR_PERC_VERT = 8;
    static constexpr int ANCHOR_CUSTOM = 9;

    // The code of an anchor text; a text it does not know (a misspelling too) is no anchor.
    static int anchorCode(std::string_view text);

    // Reads the "property" children; one without "property" or "value" is logged and skipped.
    void initWithXML(const kit::XmlElement& xml);

    std::vector<LayoutPropertyAuto> properties;
};

}  // namespace pelk
