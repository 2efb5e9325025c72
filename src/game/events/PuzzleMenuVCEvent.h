#pragma once

#include <any>
#include <memory>
#include <string>

#include "game/data/PuzzleData.h"
#include "kit/events/Event.h"

namespace pelk {

// What the developer tools ask of the grid controller: refold, reset, edit, paint the blocker, save. Raised on its
// sender (the developer panel, the puzzle view's debug menu, the developer puzzle list); bubbles only when asked.
class PuzzleMenuVCEvent : public kit::Event {
public:
    static constexpr const char* RESET_PUZZLE = "onResetPuzzle";
    static constexpr const char* EMPTY_PUZZLE = "onEmptyPuzzle";
    static constexpr const char* SET_PUZZLE = "onSetPuzzle";
    static constexpr const char* TOGGLE_EDIT = "onTglEdit";
    // Nothing sends it; the grid controller answers it like colour 0.
    static constexpr const char* SET_COL_BLOCK = "onStClBlk";
    static constexpr const char* SAVE_PUZZLE = "onSavePuz";
    static constexpr const char* GOTO_LEVEL_SELECT = "onGotoLevelSelect";

    explicit PuzzleMenuVCEvent(std::string type, bool bubbles = false, std::any data = {})
        : kit::Event(std::move(type), bubbles, std::move(data)) {}

    std::shared_ptr<PuzzleData> puzzle;
    // The edit switch's new state.
    bool toggle = false;
    // The name to save the grid under.
    std::string name;
};

}  // namespace pelk
