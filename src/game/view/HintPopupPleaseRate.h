#pragma once

#include <memory>

#include "game/view/HintPopup.h"

namespace pelk {

// The rating prompt, on the reset popup's layout. Either button records in the progress store's options that the
// prompt has been answered and then sends "prsHntClose"; the tick first opens the game's review page for the
// build's store kind, when the configuration has one, through the desktop's address opener. Owned by the puzzle
// scene.
class HintPopupPleaseRate : public HintPopup {
public:
    static constexpr const char* LAYOUT = "HintPopupReset";
    static constexpr const char* MESSAGE = "Enjoying PELK? Please rate it to let us know.";
    static constexpr double IMAGE_Y = 40;

    HintPopupPleaseRate();

    const std::shared_ptr<kit::Image>& image() const { return _image; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<kit::Button>& tickButton() const { return _tickButton; }

private:
    void onClose();
    void onTick();

    std::shared_ptr<kit::Image> _image;
    std::shared_ptr<kit::Button> _closeButton;
    std::shared_ptr<kit::Button> _tickButton;
};

}  // namespace pelk
