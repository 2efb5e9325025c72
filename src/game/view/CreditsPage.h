#pragma once

#include <memory>

#include "game/utils/EventMap.h"
#include "game/view/MenuPage.h"

namespace kit {
class Button;
class Check;
}  // namespace kit

namespace pelk {

class LayoutData;

// Page 0 of the menu: the game's title, the credits, the three option check boxes and, in a "gplay" store
// build, the game-service buttons, stacked as one centred column. Built once; afterwards only the boxes' own
// state and the buttons' visibility change. The menu scene reacts to the boxes; the page itself switches the
// game-service buttons on the platform layer's sign-in notices. Owned by the panel.
class CreditsPage : public MenuPage {
public:
    static constexpr const char* MUSIC_LABEL = "Enable Music";
    // The trailing blank is the shipped text's.
    static constexpr const char* GAME_MUSIC_LABEL = "Enable Music in Puzzles ";
    static constexpr const char* SOUND_FX_LABEL = "Enable SoundFX";
    static constexpr const char* GAME_SERVICE_STORE = "gplay";

    static constexpr double TEXT_ALPHA = 0.6;
    static constexpr double SKEW_DEGREES = 10;
    static constexpr double GAME_SERVICE_BUTTON_SCALE = 0.8;

    // Adjusts the "Credits" items "textArea", "icons" and "checkBox" by the current automatic layout first.
    CreditsPage(const LayoutData* tableLayout, const LayoutData* credits);
    ~CreditsPage() override;

    const std::shared_ptr<kit::Check>& musicCheck() const { return _musicCheck; }
    const std::shared_ptr<kit::Check>& gameMusicCheck() const { return _gameMusicCheck; }
    // The menu scene signs out of the game service on every change of this box, as well as switching the effects.
    const std::shared_ptr<kit::Check>& soundFXCheck() const { return _soundFXCheck; }
    // The column; the page centres it.
    const std::shared_ptr<kit::Sprite>& column() const { return _column; }

    void dispose() override;

    // Null outside a "gplay" build; exactly one of them is visible.
    std::shared_ptr<kit::Button> gcLogoSignIn;
    std::shared_ptr<kit::Button> gcLogoAchievements;

private:
    void addGameServiceButtons(double& height);
    void onClickGameCenterLogin();
    void onClickGameCenterLogo();
    void onGCSignIn();
    void onGCSignOut();

    std::shared_ptr<kit::Sprite> _column;
    std::shared_ptr<kit::Check> _musicCheck;
    std::shared_ptr<kit::Check> _gameMusicCheck;
    std::shared_ptr<kit::Check> _soundFXCheck;
    EventMap _eventMap;
};

}  // namespace pelk
