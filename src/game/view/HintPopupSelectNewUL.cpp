/*
 * Builds the hint menu with fixed texts, which is why the constructor ignores the puzzle name it
 * is given. The buttons only send events; showing a hint is left to whoever listens.
 */
#include "game/view/HintPopupSelectNewUL.h"

#include "game/events/HintEvent.h"

namespace pelk {

HintPopupSelectNewUL::HintPopupSelectNewUL(const std::string&) : HintPopup(LAYOUT) {
    addImage("hintPopupBulb", "bulb");
    addMessage("You have not used any hints on this puzzle");
    _newButton = addBlackButton("newButton", "newButtonText1", "Show\nnew hint",
                                [this] { dispatchHint(HintEvent::PRESS_NEW); });
    _bankText = addText(*this, "You have unlimited Hint Credits", "bankText", 0x000000);
    _closeButton = addButton("hintPopupButtonClose", "crossButton", [this] { dispatchHint(HintEvent::PRESS_CLOSE); });
}

}  // namespace pelk
