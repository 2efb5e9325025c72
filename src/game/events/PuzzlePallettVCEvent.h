#pragma once

#include <any>
#include <string>

#include "kit/events/Event.h"

namespace pelk {

// A colour picked on the palette strip (or on its behalf by the developer tools), for the session controller.
// Raised on the palette view itself; sent without bubbling.
class PuzzlePallettVCEvent : public kit::Event {
public:
    static constexpr const char* PRESS_PALLETT = "onPressPallett";

    // The senders leave the bubbling flag and the data at their defaults.
    explicit PuzzlePallettVCEvent(std::string type, bool bubbles = false, std::any data = {})
        : kit::Event(std::move(type), bubbles, std::move(data)) {}

    // The palette slot, 1 to n; 0 picks the editor's blocker.
    int colour = 0;
};

}  // namespace pelk
