#pragma once

#include <vector>

#include "game/data/TurnData.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

// A puzzle's stored solution, replayed by the hints; a value held by its PuzzleData.
class SolutionData {
public:
    // A turn names a cell of the 16 × 10 grid and a colour of one digit, as the colours text can hold.
    static constexpr double MAX_X = 15;
    static constexpr double MAX_Y = 9;
    static constexpr double MAX_COLOUR = 9;

    // False for a missing element, one without "Turn" children, or one with a turn that is not whole numbers in
    // range (logged); the turns are then left as they were.
    bool initWithXML(const kit::XmlElement& element);

    static bool isInRange(const TurnData& turn);

    // Turn k at index k − 1.
    std::vector<TurnData> turns;
};

}  // namespace pelk
