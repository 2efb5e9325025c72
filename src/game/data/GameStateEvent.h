#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/events/Event.h"

namespace pelk {

// Raised by the progress store when progress arrives from stored files or a launch command, naming the staged
// puzzles whose results changed.
class GameStateEvent : public kit::Event {
public:
    static constexpr const char* GS_CHANGE = "onGSChange";

    GameStateEvent(std::string type, std::vector<std::string> levels)
        : kit::Event(std::move(type)), updatedLevels(std::move(levels)) {}

    std::vector<std::string> updatedLevels;
};

}  // namespace pelk
