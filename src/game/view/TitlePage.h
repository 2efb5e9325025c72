#pragma once

#include <memory>

#include "game/view/MenuPage.h"
#include "kit/anim/ScheduledHandle.h"

namespace kit {
class Button;
}  // namespace kit

namespace pelk {

class LayoutData;
class PercentageIcon;

// Page 1 of the menu, on which the game starts: the Classic and Premium buttons that choose a group of stages,
// the "i" button to the credits, the completion percentage and, in developer mode, the button of the developer
// puzzle list. Built once; the menu scene listens to the buttons and refreshes the percentage. Owned by the panel;
// the root scene puts the title square onto it.
class TitlePage : public MenuPage {
public:
    static constexpr double BUTTON_FADE_SECONDS = 0.3;

    // The developer button answers only when developerMode is on now; it is not rechecked later.
    TitlePage(const LayoutData* tableLayout, const LayoutData* title);

    const std::shared_ptr<kit::Button>& classicButton() const { return _classicButton; }
    const std::shared_ptr<kit::Button>& premiumButton() const { return _premiumButton; }
    const std::shared_ptr<kit::Button>& iButton() const { return _iButton; }
    const std::shared_ptr<kit::Button>& debugButton() const { return _debugButton; }
    // Null when the "Title" layout has no "percentageIcon" item.
    const std::shared_ptr<PercentageIcon>& percentageIcon() const { return _percentageIcon; }
    // Shows the progress store's completion, computed afresh.
    void refreshPercentage();

    void dispose() override;

private:
    static std::shared_ptr<kit::Button> makeButton(const char* up, const char* down);
    static void place(kit::Button& button, const LayoutData* title, const char* item);
    void addButton(const std::shared_ptr<kit::Button>& button, const char* autoItem);
    static void fadeIn(const std::shared_ptr<kit::Button>& button, kit::TweenHandle& fade);

    std::shared_ptr<kit::Button> _classicButton;
    std::shared_ptr<kit::Button> _premiumButton;
    std::shared_ptr<kit::Button> _iButton;
    std::shared_ptr<kit::Button> _debugButton;
    std::shared_ptr<PercentageIcon> _percentageIcon;
    kit::TweenHandle _classicFade;
    kit::TweenHandle _premiumFade;
};

}  // namespace pelk
