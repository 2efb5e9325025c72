#pragma once

#include <memory>
#include <string>

#include "game/view/HintPopup.h"

namespace pelk {

// The hint menu of a puzzle on which no hint has been revealed: "prsHntNew" from its new-hint button,
// "prsHntClose" from its close button. Owned by the puzzle scene.
class HintPopupSelectNewUL : public HintPopup {
public:
    static constexpr const char* LAYOUT = "HintPopupSelectNewUL";

    explicit HintPopupSelectNewUL(const std::string& puzzleName);

    const std::shared_ptr<kit::TextField>& bankText() const { return _bankText; }
    const std::shared_ptr<kit::Button>& newButton() const { return _newButton; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }

private:
    std::shared_ptr<kit::TextField> _bankText;
    std::shared_ptr<kit::Button> _newButton;
    std::shared_ptr<kit::Button> _closeButton;
};

}  // namespace pelk
