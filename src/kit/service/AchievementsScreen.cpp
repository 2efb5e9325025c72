/*
 * Shows a list of achievements over the stage until a touch ends on it or closeShown() is called.
 * presenter() wraps show() for the game service, turning ids into titles first. Both ways of
 * closing meet in close(), which takes the screen off the stage and then runs the dismiss
 * callback, once at most.
 */
#include "kit/service/AchievementsScreen.h"

#include "kit/app/Application.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/text/TextField.h"
#include "kit/time/RunLoop.h"

namespace kit {

namespace {
constexpr double MARGIN = 40;
constexpr double TITLE_HEIGHT = 80;
}  // namespace

std::shared_ptr<AchievementsScreen> AchievementsScreen::show(Stage& stage, const std::vector<std::string>& unlocked,
                                                             std::function<void()> dismiss) {
    auto screen = std::make_shared<AchievementsScreen>(stage.stageWidth(), stage.stageHeight(), unlocked,
                                                       std::move(dismiss));
    stage.addChild(screen);
    return screen;
}

LocalGameService::ScreenPresenter AchievementsScreen::presenter(Title title) {
    return [title = std::move(title)](const std::vector<std::string>& unlocked, std::function<void()> dismiss) {
        if (auto* application = Application::current()) {
            std::vector<std::string> lines;
            // Without a title function the ids themselves are listed.
            for (const auto& id : unlocked) lines.push_back(title ? title(id) : id);
            show(*application->stage(), lines, std::move(dismiss));
            return;
        }
        // With no application there is nothing to show, but the caller still waits for its
        // dismissal, so that is posted to the run loop.
        RunLoop::instance().post(std::move(dismiss));
    };
}

AchievementsScreen::AchievementsScreen(double width, double height, const std::vector<std::string>& unlocked,
                                       std::function<void()> dismiss)
    : _dismiss(std::move(dismiss)) {
    // Covers the whole area and is the one child left touchable, so touches on the text land here
    // too.
    auto shade = std::make_shared<Quad>(width, height, 0x000000);
    shade->setAlpha(0.85);
    addChild(shade);

    auto title = std::make_shared<TextField>(width - 2 * MARGIN, TITLE_HEIGHT, TITLE, "", 40, 0xFFFFFF, true);
    title->setPosition(MARGIN, MARGIN);
    title->setTouchable(false);
    addChild(title);

    std::string lines;
    for (const auto& name : unlocked) lines += name + "\n";
    if (unlocked.empty()) lines = NONE_UNLOCKED;
    const double top = MARGIN + TITLE_HEIGHT;
    // Fills what is left under the title: on a 640 × 1136 stage the list is 560 wide, starts at
    // 120 and is 1136 - 120 - 40 = 976 high.
    _list = std::make_shared<TextField>(width - 2 * MARGIN, height - top - MARGIN, lines, "", 28, 0xFFFFFF);
    _list->setPosition(MARGIN, top);
    _list->setHAlign(TextField::LEFT);
    _list->setVAlign(TextField::TOP);
    _list->setTouchable(false);
    addChild(_list);

    addEventListener(TouchEvent::TOUCH, listen(this, &AchievementsScreen::onTouch));
}

const std::string& AchievementsScreen::listText() const { return _list->text(); }

void AchievementsScreen::onTouch(TouchEvent& event) {
    // Reacts to the release, not the press, so the touch is over before the screen goes.
    if (event.getTouch(this, Touch::ENDED)) close();
}

void AchievementsScreen::close() {
    // The callback doubles as the open flag: it is taken out and cleared first, so a second
    // close(), even from within the removal or dismiss itself, returns without effect.
    auto dismiss = std::move(_dismiss);
    _dismiss = nullptr;
    if (!dismiss) return;
    // The stage may hold the last reference: keep this alive until the call returns.
    auto self = weak_from_this().lock();
    // Removed before the callback, which thus finds the stage without this screen and may show
    // another.
    removeFromParent(true);
    dismiss();
}

bool AchievementsScreen::closeShown(Stage& stage) {
    // Searches from the last child, so of several screens the one latest in the child order
    // closes, one per call. The loop ends right after close(), as that changes the child list.
    for (int index = stage.numChildren() - 1; index >= 0; --index) {
        if (auto screen = std::dynamic_pointer_cast<AchievementsScreen>(stage.getChildAt(index))) {
            screen->close();
            return true;
        }
    }
    return false;
}

}  // namespace kit
