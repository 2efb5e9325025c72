#pragma once

#include <string>

namespace pelk {

class PuzzleData;

// Writes a puzzle back in its file form for the developer editor; stateless.
class PuzzleSaver {
public:
    // Hands the element to the platform layer, which decides where it goes; false when it stored nothing (always
    // so on the phone target) or no platform is installed.
    static bool savePuzzle(const PuzzleData& puzzle);

    // The "PuzzleData" element as text: name, size, colour count, the resolved theme and the grid; no move counts
    // and no solution.
    static std::string toXML(const PuzzleData& puzzle);
};

}  // namespace pelk
