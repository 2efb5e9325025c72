#include "game/data/SolutionData.h"

#include <cmath>

namespace pelk {

namespace {
// Text that is no number reads 0, as everywhere in the data files.
double numberOrZero(const kit::XmlElement& element, const char* name) {
    const double value = element.attributeNumber(name, 0);
    return std::isnan(value) ? 0 : value;
}
}  // namespace

bool SolutionData::initWithXML(const kit::XmlElement& element) {
    if (!element) return false;
    const auto children = element.children("Turn");
    if (children.empty()) return false;

    std::vector<TurnData> read;
    read.reserve(children.size());
    for (const auto& turn : children) {
        read.emplace_back(numberOrZero(turn, "x"), numberOrZero(turn, "y"), numberOrZero(turn, "colour"),
                          static_cast<int>(read.size()) + 1);
    }
    turns = std::move(read);
    return true;
}

}  // namespace pelk
