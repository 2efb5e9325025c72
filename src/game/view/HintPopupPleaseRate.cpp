/*
 * Fills the shared popup frame with a picture, a message and two buttons. Both buttons mark the
 * vote as done and send the same close event, so a listener can't tell from the event which one
 * was pressed.
 */
#include "game/view/HintPopupPleaseRate.h"

#include "game/data/Configuration.h"
#include "game/data/Constants.h"
#include "game/events/HintEvent.h"
#include "game/model/GameState.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/sys/Desktop.h"

namespace pelk {

HintPopupPleaseRate::HintPopupPleaseRate() : HintPopup(LAYOUT) {
    _image = addImage("hintRate");
    // The pivot moves to the picture's middle, so the position set below places its centre: a 100
    // by 60 texture gets the pivot (50, 30).
    if (const auto& picture = _image->texture()) {
        _image->setPivotX(picture->width() / 2);
        _image->setPivotY(picture->height() / 2);
    }
    _image->setPosition(box()->width() / 2, IMAGE_Y);
    addMessage(MESSAGE);
    _closeButton = addButton("hintPopupButtonClose", "crossButton", [this] { onClose(); });
    _tickButton = addButton("hintPopupButtonTick", "resetButton", [this] { onTick(); });
}

void HintPopupPleaseRate::onClose() {
    GameState::instance().setVoteDone(true);
    dispatchHint(HintEvent::PRESS_CLOSE);
}

void HintPopupPleaseRate::onTick() {
    GameState::instance().setVoteDone(true);
    // A store kind without a review address (such as "samsung") opens nothing.
    if (const auto address = Configuration::instance().reviewAddress(Constants::store)) {
        kit::Desktop::instance().openUrl(*address);
    }
    dispatchHint(HintEvent::PRESS_CLOSE);
}

}  // namespace pelk
