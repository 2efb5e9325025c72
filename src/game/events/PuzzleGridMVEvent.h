#pragma once

#include "kit/events/Event.h"

namespace pelk {

// What a grid model tells its views, controllers and scene: cell changes, fold starts, the win and the refold's
// end. Raised by GridModel and its subclasses; never bubbles.
class PuzzleGridMVEvent : public kit::Event {
public:
    static constexpr const char* UPDATE_CELL = "pgUpdtCell";
    static constexpr const char* TRANSITION_CELL_START = "pgTranCStart";
    static constexpr const char* TRANSITION_CELL_END = "pgTranCEnd";
    static constexpr const char* FLEX_CELL = "pgFlexCell";
    static constexpr const char* DONE_TURNS = "dnTurns";
    static constexpr const char* IS_COMPLETE = "pgCompelete";
    static constexpr const char* ALL_TRANS_COMPLETE = "pgAllTransComp";
    static constexpr const char* TRANS_COMPLETE = "pgTransComp";
    static constexpr const char* REFRESH_ALL = "pgRefreshAll";

    explicit PuzzleGridMVEvent(std::string type) : kit::Event(std::move(type), false) {}

    // A fold's length in seconds.
    double duration = 0;
    int cellNum = 0;
    // Direction code of a fold: 1 up, 2 right, 3 down, 4 left.
    int rotation = 0;
    int colour = 0;
    int oldColour = 0;
    int changeMode = 0;
};

}  // namespace pelk
