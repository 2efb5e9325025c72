#include "game/data/StageData.h"

#include <cmath>

namespace pelk {

bool StageData::initWithXML(const kit::XmlElement& xml) {
    if (xml.isEmpty()) return false;
    StageData read;
    // An order that is no number would break the lister's sort; it counts as absent.
    const double order = xml.attributeNumber("order");
    read.order = std::isnan(order) ? 0 : order;
    read.name = xml.attributeText("name");
    read.theme = xml.attributeText("theme");
    read.displayName = xml.attribute("displayName");
    for (const auto& puzzle : xml.children("Puzzle")) read.puzzles.push_back(puzzle.attributeText("name"));
    *this = std::move(read);
    return true;
}

}  // namespace pelk
