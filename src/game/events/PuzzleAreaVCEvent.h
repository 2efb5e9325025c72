#pragma once

#include <string>

#include "kit/display/Point.h"
#include "kit/events/Event.h"

namespace pelk {

// What the puzzle area view tells the grid controllers: touches on the grid and presses of its buttons. Raised on
// the area view itself; never bubbles.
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

    explicit PuzzleAreaVCEvent(std::string type) : kit::Event(std::move(type), false) {}

    // The touched cell: column in x, row in y, each floored, and possibly outside the grid.
    kit::Point point;
    // No sender sets it.
    int colour = 0;
};

}  // namespace pelk
