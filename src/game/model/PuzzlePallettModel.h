#pragma once

#include <string>

#include "kit/events/EventDispatcher.h"

namespace pelk {

class PuzzleData;

// Which colour the player has picked on the palette strip. Made once by the puzzle scene and kept for all its
// puzzles, so the pick carries over through restarts and refolds.
class PuzzlePallettModel : public kit::EventDispatcher {
public:
    // Takes the puzzle's theme and colour count; the picked colour stays.
    bool initWithData(const PuzzleData& puzzle);
    // Picks a colour and sends "ppChangedColour"; no range is checked (0 is the editor's blocker).
    void pickupColour(int colour);

    int numColours = 0;
    int currentColour = 1;
    std::string theme;
    // Only colour 1 can be picked; never cleared for the life of the model.
    bool isTutorial = false;
};

}  // namespace pelk
