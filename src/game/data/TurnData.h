#pragma once

namespace pelk {

// One move of a stored solution; a plain value held by its SolutionData.
class TurnData {
public:
    TurnData() = default;
    TurnData(double x, double y, double colour, int turnNumber)
        : x(x), y(y), colour(colour), turnNumber(turnNumber) {}

    double x = 0;
    double y = 0;
    // The palette colour to pick, from 1.
    double colour = 0;
    // Position in the solution, from 1.
    int turnNumber = 0;
};

}  // namespace pelk
