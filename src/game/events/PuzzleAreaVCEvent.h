#pragma once

#include <any>
#include <string>

#include "kit/display/Point.h"
#include "kit/events/Event.h"

namespace pelk {

// What the puzzle area view tells the grid controllers: touches on the grid and presses of its buttons. Raised on
// the area view itself; sent without bubbling.
class PuzzleAreaVCEvent : public kit::Event {
public:
    static constexpr const char* TOUCH_DOWN = "onTouchDown";
    static constexpr const char* TOUCH_MOVED = "onTouchMoved";
    static constexpr const char* PRESS_HOME = "paPressHome";
    static constexpr const char* PRESS_RESET = "paPressReset";
    static constexpr const char* PRESS_HINT = "paPressHint";
    // No control sends these three.
    static constexpr const char* PRESS_NEXT = "paPressNext";
    static constexpr const char* PRESS_PREV = "paPressPrev";
    static constexpr const char* PRESS_MENU = "paPressMenu";

    // The senders leave the bubbling flag and the data at their defaults.
    explicit PuzzleAreaVCEvent(std::string type, bool bubbles = false, std::any data = {})
        : kit::Event(std::move(type), bubbles, std::move(data)) {}

    // The touched cell: column in x, row in y, each floored, and possibly outside the grid.
    kit::Point point;
    // No sender sets it.
    int colour = 0;
};

}  // namespace pelk
