#pragma once

#include <any>
#include <string>

#include "kit/events/Event.h"

namespace pelk {

// What the session controller, the hint popups and the hint overlay tell the puzzle scene about hints. Raised on
// the sender itself; sent without bubbling.
class HintEvent : public kit::Event {
public:
    static constexpr const char* SHOW_HINT_SELECT = "shHntSel";
    // Nothing sends it; the scene still listens for it.
    static constexpr const char* SHOW_HINT_RESET = "shHntReset";
    static constexpr const char* PRESS_CLOSE = "prsHntClose";
    static constexpr const char* PRESS_RESET = "prsHntReset";
    static constexpr const char* PRESS_PLAY = "prsHntPlay";
    static constexpr const char* PRESS_NEW = "prsHntNew";
    static constexpr const char* DO_MOVE = "HntDoMove";

    // The senders leave the bubbling flag and the data at their defaults.
    explicit HintEvent(std::string type, bool bubbles = false, std::any data = {})
        : kit::Event(std::move(type), bubbles, std::move(data)) {}

    // The grid model's hint stage when the hint button was pressed.
    int hintStage = -1;
};

}  // namespace pelk
