/*
 * Drives the achievements screen on a stage of its own: what it lists, how a tap or the back
 * action closes it, and how often its dismissal callback runs. Taps go through a TouchProcessor
 * bound to the stage, so closing is tested along the path real touches take. The last two tests
 * reach the screen through a LocalGameService and through the ready-made presenter, where queued
 * work needs turns of the shared run loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchProcessor.h"
#include "kit/service/AchievementsScreen.h"
#include "kit/service/LocalGameService.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/time/RunLoop.h"

namespace {

using kit::AchievementsScreen;
using kit::Touch;

// The run loop and the key-value stores outlive a test, so both are emptied before and after each
// one. The destructor body runs before the members are destroyed, so the temporary folders still
// exist while the stores are forgotten. The touch processor is declared after the stage it refers
// to and is therefore destroyed first.
class AchievementsScreenTest : public ::testing::Test {
protected:
    AchievementsScreenTest() {
        kit::KeyValueStore::forgetAll();
        loop.clear();
    }
    ~AchievementsScreenTest() override {
        loop.clear();
        kit::KeyValueStore::forgetAll();
    }
    void tap(double x, double y) {
        touches.enqueue(1, Touch::BEGAN, x, y);
        touches.enqueue(1, Touch::ENDED, x, y);
    }
    void runLoop() {
        // Ten turns at most, so work that keeps queueing itself cannot hang the test.
        for (int turn = 0; turn < 10 && loop.hasPending(); ++turn) loop.runDue();
    }

    kittest::TemporaryFolders folders;
    kit::RunLoop& loop = kit::RunLoop::instance();
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(640, 1136);
    kit::TouchProcessor touches{*stage};
};

TEST_F(AchievementsScreenTest, listsTheUnlockedOnTopAndATapAnywhereClosesItOnce) {
    stage->addChild(std::make_shared<kit::Sprite>());
    int dismissed = 0;
    auto screen = AchievementsScreen::show(*stage, {"first", "second"}, [&] { ++dismissed; });
    EXPECT_EQ(stage->getChildIndex(screen.get()), stage->numChildren() - 1);
    EXPECT_EQ(screen->listText(), "first\nsecond\n");
    // The tap is split in two to show that the press alone leaves the screen open and the release
    // closes it. The point lies near the bottom right corner of the 640 x 1136 stage, since a tap
    // anywhere must count.
    touches.enqueue(1, Touch::BEGAN, 600, 1100);
    EXPECT_EQ(dismissed, 0);
    touches.enqueue(1, Touch::ENDED, 600, 1100);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(stage->getChildIndex(screen.get()), -1);
    // Closing a screen that is already off the stage must not run the callback a second time.
    screen->close();
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AchievementsScreenTest, backClosesTheShownScreenAndLeavesWhatLiesUnder) {
    auto under = std::make_shared<kit::Sprite>();
    stage->addChild(under);
    // A plain sprite on the stage is not taken for a shown screen, so there is nothing to close
    // and the result is false.
    EXPECT_FALSE(AchievementsScreen::closeShown(*stage));
    int dismissed = 0;
    AchievementsScreen::show(*stage, {"first"}, [&] { ++dismissed; });
    EXPECT_TRUE(AchievementsScreen::closeShown(*stage));
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(stage->numChildren(), 1);
    EXPECT_EQ(stage->getChildAt(0), under);
    EXPECT_FALSE(AchievementsScreen::closeShown(*stage));
}

TEST_F(AchievementsScreenTest, withNothingUnlockedItSaysSo) {
    auto screen = AchievementsScreen::show(*stage, {}, [] {});
    EXPECT_EQ(screen->listText(), AchievementsScreen::NONE_UNLOCKED);
}

TEST_F(AchievementsScreenTest, theServiceSendsItsDismissalWhenThePlayerClosesTheScreen) {
    auto service = std::make_shared<kit::LocalGameService>();
    // The service hands over the unlocked names and a dismiss callback; passing that callback on
    // to the screen is what ties the player's tap to the service's event.
    service->setScreenPresenter([this](const std::vector<std::string>& unlocked, std::function<void()> dismiss) {
        AchievementsScreen::show(*stage, unlocked, std::move(dismiss));
    });
    int dismissals = 0;
    service->addEventListener(kit::GameServiceEvent::ACHIEVEMENTS_VIEW_DISMISSED,
                              kit::Listener::fromFunction([&](kit::Event&) { ++dismissals; }));
    service->signIn();
    runLoop();
    service->unlockAchievement("CgkI-one");
    runLoop();
    service->showAchievements();
    ASSERT_EQ(stage->numChildren(), 1);
    // The cast is unchecked. It relies on the screen being the stage's single child, which the
    // fatal assertion before it establishes.
    EXPECT_EQ(std::static_pointer_cast<AchievementsScreen>(stage->getChildAt(0))->listText(), "CgkI-one\n");
    runLoop();
    EXPECT_EQ(dismissals, 0);  // open until the player taps
    tap(10, 10);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(AchievementsScreenTest, withoutARunningApplicationTheScreenClosesOnTheNextTurn) {
    int dismissed = 0;
    // The callback must not run inside the call, so a caller can finish its own work before it
    // hears of the dismissal.
    AchievementsScreen::presenter()({"first"}, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 0);
    runLoop();
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
