/*
 * Fills the hint popup for a puzzle whose hints have been used before. The revealed count is read
 * once, during construction, and decides both the message and whether a new hint can be asked for;
 * neither follows later changes, so a new count needs a new popup. The buttons change nothing here
 * and only send hint events.
 */
#include "game/view/HintPopupSelectNextUL.h"

#include "game/data/PuzzleData.h"
#include "game/events/HintEvent.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/display/Button.h"

namespace pelk {

HintPopupSelectNextUL::HintPopupSelectNextUL(const std::string& puzzleName) : HintPopup(LAYOUT) {
    const int revealed = GameState::instance().getHintsPurchased(puzzleName);
    addImage("hintPopupBulb", "bulb");
    addMessage(usedText(revealed));
    _playButton = addBlackButton("showButton", "showButtonText", "Play\ncurrent\nhints",
                                 [this] { dispatchHint(HintEvent::PRESS_PLAY); });
    _newButton = addBlackButton("newButton", "newButtonText1", "Show\nnew hint",
                                [this] { dispatchHint(HintEvent::PRESS_NEW); });
    // At least, not only equal: a count from older data may already lie beyond what there is to reveal.
    const auto puzzle = Root::puzzle(puzzleName);
    // With a gold count of 5, 4 revealed hints leave the button active, while 5 or 7 dim it. A
    // puzzle that is not found leaves it active too.
    if (puzzle && revealed >= puzzle->gold) {
        _newButton->setAlpha(DIMMED_ALPHA);
        _newButton->setTouchable(false);
    }
    _bankText = addText(*this, "You have unlimited Hint Credits", "bankText", 0x000000);
    _closeButton = addButton("hintPopupButtonClose", "crossButton", [this] { dispatchHint(HintEvent::PRESS_CLOSE); });
}

std::string HintPopupSelectNextUL::usedText(int hintsRevealed) {
    // Only exactly 1 takes the singular; 0 reads "0 hints".
    if (hintsRevealed == 1) return "You have used 1 hint on this puzzle";
    return "You have used " + std::to_string(hintsRevealed) + " hints on this puzzle";
}

}  // namespace pelk
