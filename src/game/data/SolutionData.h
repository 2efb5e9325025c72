#pragma once

#include <vector>

#include "game/data/TurnData.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

// A puzzle's stored solution, replayed by the hints; a value held by its PuzzleData.
class SolutionData {
public:
    // False for a missing element or one without "Turn" children; the turns are then left as they were.
    bool initWithXML(const kit::XmlElement& element);

    // Turn k at index k − 1.
    std::vector<TurnData> turns;
};

}  // namespace pelk
