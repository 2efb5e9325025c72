#include "game/data/SolutionData.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "kit/util/Log.h"

namespace pelk {

namespace {
// Text that is no number reads 0, as everywhere in the data files.
double numberOrZero(const kit::XmlElement& element, const char* name) {
    const double value = element.attributeNumber(name, 0);
    return std::isnan(value) ? 0 : value;
}

bool isWholeIn(double value, double highest) { return value >= 0 && value <= highest && std::floor(value) == value; }

// Short even for 1e300: the line names the turn, it does not dump it.
std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
}  // namespace

bool SolutionData::isInRange(const TurnData& turn) {
    return isWholeIn(turn.x, MAX_X) && isWholeIn(turn.y, MAX_Y) && isWholeIn(turn.colour, MAX_COLOUR);
}

bool SolutionData::initWithXML(const kit::XmlElement& element) {
    if (!element) return false;
    const auto children = element.children("Turn");
    if (children.empty()) return false;

    std::vector<TurnData> read;
    read.reserve(children.size());
    for (const auto& turn : children) {
        read.emplace_back(numberOrZero(turn, "x"), numberOrZero(turn, "y"), numberOrZero(turn, "colour"),
                          static_cast<int>(read.size()) + 1);
        // A hint cannot show a move off the grid, and every consumer casts these to int.
        if (!isInRange(read.back())) {
            const TurnData& bad = read.back();
            kit::Log::line("[Puzzle] solution refused: turn " + std::to_string(bad.turnNumber) + " (x " +
                           shortNumber(bad.x) + ", y " + shortNumber(bad.y) + ", colour " + shortNumber(bad.colour) +
                           ") is not a cell and colour of the grid");
            return false;
        }
    }
    turns = std::move(read);
    return true;
}

}  // namespace pelk
