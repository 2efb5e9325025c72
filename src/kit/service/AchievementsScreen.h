#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/display/Sprite.h"
#include "kit/service/LocalGameService.h"

namespace kit {

class Stage;
class TextField;
class TouchEvent;

// The local game service's achievements screen: a plain list of what is unlocked, drawn over everything on the
// stage; a tap anywhere closes it. The stage owns it while it is shown.
class AchievementsScreen : public Sprite {
public:
    static constexpr const char* TITLE = "Achievements";
    static constexpr const char* NONE_UNLOCKED = "Nothing unlocked yet";

    // Puts a screen on top of the stage; `dismiss` is called once, when a tap closes it.
    static std::shared_ptr<AchievementsScreen> show(Stage& stage, const std::vector<std::string>& unlocked,
                                                    std::function<void()> dismiss);
    // How an identifier is shown; by default as it is.
    using Title = std::function<std::string(const std::string& achievementId)>;

    // Shows the screen on the running application's stage; with no application it closes on the next turn.
    static LocalGameService::ScreenPresenter presenter(Title title = {});

    AchievementsScreen(double width, double height, const std::vector<std::string>& unlocked,
                       std::function<void()> dismiss);

    // The lines of the list as shown.
    const std::string& listText() const;
    // Takes the screen off the stage and sends the dismissal; a second call does nothing.
    void close();
    // Closes the screen shown on `stage`, for a Back key that must reach it before what lies under it; false when
    // none is shown.
    static bool closeShown(Stage& stage);

private:
    void onTouch(TouchEvent& event);

    std::shared_ptr<TextField> _list;
    std::function<void()> _dismiss;
};

}  // namespace kit
