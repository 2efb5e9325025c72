#pragma once

#include "kit/events/Event.h"

namespace pelk {

// Raised by PuzzlePallettModel when the picked colour changes; never bubbles.
class PuzzlePallettMVEvent : public kit::Event {
public:
    static constexpr const char* CHANGED_COLOUR = "ppChangedColour";

    explicit PuzzlePallettMVEvent(std::string type, int colour = 0)
        : kit::Event(std::move(type), false), colour(colour) {}

    int colour = 0;
};

}  // namespace pelk
