#pragma once

#include <memory>
#include <string>

#include "game/view/HintPopup.h"

namespace pelk {

// The hint menu once hints have been revealed on the puzzle: "prsHntPlay" from its play button, "prsHntNew" from
// its new-hint button, "prsHntClose" from its close button. The new-hint button is dimmed and takes no touches
// once the revealed count reaches the puzzle's gold count. Owned by the puzzle scene.
class HintPopupSelectNextUL : public HintPopup {
public:
    static constexpr const char* LAYOUT = "HintPopupSelectNextUL";
    static constexpr double DIMMED_ALPHA = 0.5;

    explicit HintPopupSelectNextUL(const std::string& puzzleName);

    // "You have used 1 hint on this puzzle", or the count and "hints" for any other count.
    static std::string usedText(int hintsRevealed);

    const std::shared_ptr<kit::TextField>& bankText() const { return _bankText; }
    const std::shared_ptr<kit::Button>& playButton() const { return _playButton; }
    const std::shared_ptr<kit::Button>& newButton() const { return _newButton; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }

private:
    std::shared_ptr<kit::TextField> _bankText;
    std::shared_ptr<kit::Button> _playButton;
    std::shared_ptr<kit::Button> _newButton;
    std::shared_ptr<kit::Button> _closeButton;
};

}  // namespace pelk
