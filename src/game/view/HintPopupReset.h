#pragma once

#include <memory>

#include "game/view/HintPopup.h"

namespace pelk {

// Asks for a reset before hints can be used: "prsHntReset" from its reset button, "prsHntClose" from its close
// button. Owned by the puzzle scene.
class HintPopupReset : public HintPopup {
public:
    static constexpr const char* LAYOUT = "HintPopupReset";
    static constexpr const char* MESSAGE = "You must to reset the puzzle to use hints.";

    HintPopupReset();

    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<kit::Button>& resetButton() const { return _resetButton; }

private:
    std::shared_ptr<kit::Button> _closeButton;
    std::shared_ptr<kit::Button> _resetButton;
};

}  // namespace pelk
