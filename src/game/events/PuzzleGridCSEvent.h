#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "game/data/PuzzleData.h"
#include "kit/display/Point.h"
#include "kit/events/Event.h"

namespace pelk {

class PuzzleMenuController;

// What a grid controller asks of the puzzle scene: open or refold into a puzzle, complete it, or leave. Raised on
// the controller itself; sent without bubbling.
class PuzzleGridCSEvent : public kit::Event {
public:
    static constexpr const char* FORCE_PUZZLE = "onForcePuzzle";
    static constexpr const char* TRANS_PUZZLE = "onTransPuzzle";
    static constexpr const char* COMPLETE_PUZZLE = "onCompletePuzzle";
    static constexpr const char* DONE_TRANSITION = "onDoneTrans";
    static constexpr const char* GOTO_LEVEL_SELECT = "onGotoLvlSel";
    // Nothing sends these two.
    static constexpr const char* FORCE_MENU = "onForceMenu";
    static constexpr const char* TRANS_MENU = "onTransMenu";

    // The senders leave the bubbling flag and the data at their defaults.
    explicit PuzzleGridCSEvent(std::string type, bool bubbles = false, std::any data = {})
        : kit::Event(std::move(type), bubbles, std::move(data)) {}

    std::shared_ptr<PuzzleData> puzzleData;
    // Where a refold starts; without one it starts at the grid's centre cell.
    std::optional<kit::Point> point;
    // A developer menu; no sender sets it.
    std::shared_ptr<PuzzleMenuController> menu;
    // The single colour of a solved grid.
    int colour = 0;
    // No sender sets it.
    int stage = 0;
};

}  // namespace pelk
