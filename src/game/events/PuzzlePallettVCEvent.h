#pragma once

#include <string>

#include "kit/events/Event.h"

namespace pelk {

// A colour picked on the palette strip (or on its behalf by the developer tools), for the session controller.
// Raised on the palette view itself; never bubbles.
class PuzzlePallettVCEvent : public kit::Event {
public:
    static constexpr const char* PRESS_PALLETT = "onPressPallett";

    explicit PuzzlePallettVCEvent(std::string type) : kit::Event(std::move(type), false) {}

    // The palette slot, 1 to n; 0 picks the editor's blocker.
    int colour = 0;
};

}  // namespace pelk
