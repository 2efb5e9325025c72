/*
 * Launches the program for each fixture test, sends it stage events, key presses or a close
 * request, and checks the frame rate, sound, intro clip and exit code that follow. A deactivation
 * starts a wait of 120 seconds that ends in hibernation, an activation cancels it, and key 75 or a
 * close request hibernates without it. Program time moves through advance(), in seconds, and the
 * background wait through waitMilliseconds(), so a test has to move the one it is about. The store
 * test works on plain strings and needs no launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartUpWorld.h"
#include "game/animIntro.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/sound/SoundChannel.h"
#include "kit/ui/TextInput.h"
#include "kit/util/Log.h"

namespace {

using pelk::Constants;
using pelk::Pelk_Android;
using startup_test::StartUpTest;

class Pelk_AndroidTest : public StartUpTest {
protected:
    void SetUp() override {
        StartUpTest::SetUp();
        // The screen kind has to be set before launch(), which starts the program on it.
        isPhoneScreen = true;
        launch();
        firstTurn();
        advance(0.1);
    }
    void notify(const char* type) { app->stage()->dispatchEventWith(type); }
    void press(std::uint32_t keyCode) {
        kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, keyCode);
        app->stage()->dispatchEvent(key);
    }
};

TEST_F(Pelk_AndroidTest, fillsTheStartUpConfiguration) {
    EXPECT_EQ(Constants::store, "gplay");
    EXPECT_TRUE(Constants::autoSize == "mid" || Constants::autoSize == "tall");
    EXPECT_EQ(Constants::sizeType, 4);
    EXPECT_DOUBLE_EQ(Constants::layoutScaleEffect, 1);
    EXPECT_DOUBLE_EQ(pelk::Platform::instance()->fullScreenWidth, 450);
    EXPECT_EQ(pelk::Platform::instance()->stage.lock(), app->stage());
    EXPECT_EQ(app->stage()->colour(), 0u);
    EXPECT_DOUBLE_EQ(app->frameRate(), Pelk_Android::ACTIVE_FRAME_RATE);
}

TEST(Pelk_AndroidStore, isChosenFromTheApplicationId) {
    // With both names in the id, "samsung" wins over "amazon". "Samsung" with a capital falls back
    // to "gplay", so the match is case-sensitive.
    const struct {
        const char* id;
        const char* store;
    } cases[] = {{"pelk", "gplay"},
                 {"com.maker.pelk.amazon", "amazon"},
                 {"com.maker.pelk.samsung", "samsung"},
                 {"amazon.samsung.pelk", "samsung"},
                 {"Samsung", "gplay"}};
    for (const auto& c : cases) EXPECT_EQ(Pelk_Android::storeKind(c.id), c.store) << c.id;
}

TEST_F(Pelk_AndroidTest, aDeactivationRestsTheGameAndHibernatesAfter120Seconds) {
    kit::LogCapture log;
    notify(kit::Stage::DEACTIVATE);
    EXPECT_FALSE(app->isStarted());
    EXPECT_DOUBLE_EQ(app->frameRate(), Pelk_Android::BACKGROUND_FRAME_RATE);
    // Comparing the whole list also proves that the screen saver was switched exactly once.
    EXPECT_EQ(desktop->screenSaverEnabled, (std::vector<bool>{true}));
    EXPECT_TRUE(log.contains("[Pelk] immersive full screen off"));
    // 119999 ms and then 1 ms more pin the limit: no exit just below 120000, an exit with code 0
    // on reaching it.
    waitMilliseconds(119999);
    EXPECT_FALSE(desktop->requestedExit());
    waitMilliseconds(1);
    EXPECT_EQ(desktop->requestedExit(), 0);
    EXPECT_TRUE(log.contains("hibernating"));
}

TEST_F(Pelk_AndroidTest, reactivatingWithinTheWaitCancelsIt) {
    notify(kit::Stage::DEACTIVATE);
    waitMilliseconds(60000);
    kit::LogCapture log;
    notify(kit::Stage::ACTIVATE);
    EXPECT_TRUE(app->isStarted());
    EXPECT_DOUBLE_EQ(app->frameRate(), Pelk_Android::ACTIVE_FRAME_RATE);
    EXPECT_TRUE(log.contains("[Pelk] immersive full screen on"));
    EXPECT_FALSE(entry->isWaitingInBackground());
    // 60 s before and 200 s after the activation are well past 120 s together, so the wait is
    // cancelled and not merely paused.
    waitMilliseconds(200000);
    EXPECT_FALSE(desktop->requestedExit());
}

TEST_F(Pelk_AndroidTest, aSecondDeactivationStartsTheWaitAgain) {
    notify(kit::Stage::DEACTIVATE);
    waitMilliseconds(100000);
    notify(kit::Stage::DEACTIVATE);
    // 200 s have now passed since the first deactivation but 100 s since the second; the 20 s
    // below complete the second wait.
    waitMilliseconds(100000);
    EXPECT_FALSE(desktop->requestedExit());
    waitMilliseconds(20000);
    EXPECT_EQ(desktop->requestedExit(), 0);
}

TEST_F(Pelk_AndroidTest, keyCode75HibernatesAtOnceAndOtherKeysDoNot) {
    // 'J' is 74, the direct neighbour of key 75.
    for (std::uint32_t other : {kit::KeyboardEvent::BACK, std::uint32_t{8}, std::uint32_t{'J'}}) press(other);
    EXPECT_FALSE(desktop->requestedExit());
    press(Pelk_Android::HIBERNATE_KEY);
    EXPECT_EQ(desktop->requestedExit(), 0);
}

// Typing a "k" into the developer editor's name field is text, whichever listener hears the key first.
TEST_F(Pelk_AndroidTest, key75TypedIntoAFocusedInputDoesNotHibernate) {
    auto input = std::make_shared<kit::TextInput>(200, 30);
    app->stage()->addChild(input);
    input->setFocus();
    press(Pelk_Android::HIBERNATE_KEY);
    EXPECT_FALSE(desktop->requestedExit());
    input->clearFocus();
    press(Pelk_Android::HIBERNATE_KEY);
    EXPECT_EQ(desktop->requestedExit(), 0);
    input->removeFromParent(true);
}

TEST_F(Pelk_AndroidTest, closingTheWindowHibernatesAsKey75Does) {
    app->requestClose();
    EXPECT_EQ(desktop->requestedExit(), 0);
    EXPECT_FALSE(app->isQuitting());
}

TEST_F(Pelk_AndroidTest, aDeactivationBeforeTheMenuSilencesTheMusic) {
    advance(1.5);
    // The volume is read through this pointer below, so the test must stop here if the music has
    // not begun after 1.5 s.
    ASSERT_NE(root()->soundInstance, nullptr);
    notify(kit::Stage::DEACTIVATE);
    EXPECT_DOUBLE_EQ(root()->soundInstance->volume(), 0);
    EXPECT_FALSE(root()->isMusicAudible());
}

TEST_F(Pelk_AndroidTest, theClockStandsStillInTheBackground) {
    const int frame = startUp().introClip()->currentFrame();
    advance(1.5);
    const int moved = startUp().introClip()->currentFrame();
    // Proves that the intro clip was running, without which the equal frames below would show
    // nothing.
    EXPECT_GT(moved, frame);
    notify(kit::Stage::DEACTIVATE);
    advance(1);
    EXPECT_EQ(startUp().introClip()->currentFrame(), moved);
}

}  // namespace
