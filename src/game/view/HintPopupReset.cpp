/*
 * Adds a bulb, the message and two buttons to the shared frame; the buttons only send events, so
 * the reset itself is left to the listener.
 */
#include "game/view/HintPopupReset.h"

#include "game/events/HintEvent.h"

namespace pelk {

HintPopupReset::HintPopupReset() : HintPopup(LAYOUT) {
    addImage("hintPopupBulb", "bulb");
    addMessage(MESSAGE);
    _closeButton = addButton("hintPopupButtonClose", "crossButton", [this] { dispatchHint(HintEvent::PRESS_CLOSE); });
    _resetButton = addButton("hintPopupButtonReset", "resetButton", [this] { dispatchHint(HintEvent::PRESS_RESET); });
}

}  // namespace pelk
