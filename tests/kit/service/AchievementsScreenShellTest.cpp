/*
 * Runs the achievements screen through a whole application: real SDL events go in and drawn pixels
 * come out. Each runTurn handles the queued input and draws, and the drawn callback copies the
 * back buffer into the shot that the test then samples. The presenter finds the stage through the
 * running application, so the window must exist before it is called.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/app/Application.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/render/Bitmap.h"
#include "kit/service/AchievementsScreen.h"
#include "kit/time/RunLoop.h"
#include "kit/app/SmallWindow.h"

namespace {

using kit::AchievementsScreen;
using kit::Application;

// The screen in a real window: a 90 × 160 offscreen window over a stage of 640 × 1136 units.
class AchievementsScreenShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = kit::test::makeSmallWindow();
        ASSERT_TRUE(app->isValid());
        app->setOnDrawn([this] { shot = app->readBackBuffer(); });
    }
    void TearDown() override {
        // The juggler and the run loop outlive the test, so what the application left in them is
        // cleared once it is gone.
        app.reset();
        kit::Juggler::instance().purge();
        kit::RunLoop::instance().clear();
    }
    // Only queues the press and the release, in window pixels; nothing reacts until the next
    // runTurn.
    static void click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
    }

    std::unique_ptr<Application> app;
    kit::Bitmap shot;
};

TEST_F(AchievementsScreenShellTest, theScreenCoversTheGameUntilAClickClosesIt) {
    app->stage()->addChild(std::make_shared<kit::Quad>(640, 1136, 0xFF0000));
    int dismissed = 0;
    AchievementsScreen::presenter([](const std::string& id) { return "title of " + id; })({"one"}, [&] { ++dismissed; });
    // The red quad is child 0, so the screen added after it lies on top as child 1.
    ASSERT_EQ(app->stage()->numChildren(), 2);
    auto screen = std::dynamic_pointer_cast<AchievementsScreen>(app->stage()->getChildAt(1));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->listText(), "title of one\n");

    app->runTurn(1.0 / 60);
    const std::uint32_t shaded = shot.pixelAt(80, 150);
    EXPECT_LT(shaded & 0xFFu, 0x40u);  // the red game shows only faintly through the shade
    click(80, 150);
    app->runTurn(1.0 / 60);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(app->stage()->numChildren(), 1);
    // The same turn closes the screen and draws again, so the shot already shows the uncovered
    // red.
    EXPECT_EQ(shot.pixelAt(80, 150), 0xFFFF0000u);
}

}  // namespace
