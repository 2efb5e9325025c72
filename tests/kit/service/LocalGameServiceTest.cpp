/*
 * Exercises the local game service and the analytics log against a storage folder made for each
 * test. The service answers through events, which the fixture turns into lines of text in notices,
 * so a test can compare what arrived and in which order. Sign-in and unlock results need a turn of
 * the run loop to arrive, hence the calls to turn between the steps. Stores, folders and the loop
 * are process-wide, so they are set up and put back around every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/service/Analytics.h"
#include "kit/service/LocalGameService.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/StorageFolders.h"
#include "kit/time/RunLoop.h"

namespace {

namespace fs = std::filesystem;

class LocalGameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests do not share files; a folder left by
        // an aborted run is removed first.
        folder = fs::temp_directory_path() /
                 ("pelk-service-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, folder);
        // Forgotten after the path changes, so that no store still in memory from an earlier test
        // is used with the new folder.
        kit::KeyValueStore::forgetAll();
        kit::RunLoop::instance().clear();
        service = std::make_shared<kit::LocalGameService>();
        for (const char* type : {kit::GameServiceEvent::SIGN_IN_SUCCEEDED, kit::GameServiceEvent::SIGNED_OUT,
                                 kit::GameServiceEvent::ACHIEVEMENT_UNLOCKED, kit::GameServiceEvent::ACHIEVEMENT_UNLOCK_FAILED,
                                 kit::GameServiceEvent::ACHIEVEMENTS_VIEW_DISMISSED}) {
            service->addEventListener(type, kit::Listener::fromFunction([this](kit::Event& event) {
                auto& notice = static_cast<kit::GameServiceEvent&>(event);
                // The id and the reason are joined without a space, so a refused unlock of early
                // reads achievementUnlockFailed:earlynot signed in.
                notices.push_back(notice.type() + ":" + notice.achievementId + notice.reason);
            }));
        }
    }
    void TearDown() override {
        kit::RunLoop::instance().clear();
        kit::KeyValueStore::forgetAll();
        // Takes the override back before the folder it points to is deleted.
        kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, std::nullopt);
        fs::remove_all(folder);
    }
    void turn() { kit::RunLoop::instance().runDue(); }

    fs::path folder;
    std::shared_ptr<kit::LocalGameService> service;
    std::vector<std::string> notices;
};

TEST_F(LocalGameServiceTest, signsInOnALaterTurnAndUnlocksOnlyWhileSignedIn) {
    service->unlockAchievement("early");
    // Queued after the refused unlock, so one turn is enough for both notices, the failure first.
    service->signIn();
    EXPECT_FALSE(service->isSignedIn());
    turn();
    EXPECT_TRUE(service->isSignedIn());
    service->unlockAchievement("perfected_1_id");
    turn();
    service->signOut();
    turn();
    service->unlockAchievement("late");
    turn();
    EXPECT_EQ(notices, (std::vector<std::string>{"achievementUnlockFailed:earlynot signed in", "signInSucceeded:",
                                                 "achievementUnlocked:perfected_1_id", "signedOut:",
                                                 "achievementUnlockFailed:latenot signed in"}));
    // Kept in the service's own store, not in the game's files.
    kit::KeyValueStore::forgetAll();
    // The stores in memory were just dropped, so this list has to come from the saved file. The
    // unlocks refused before and after the session are not in it.
    EXPECT_EQ(service->unlockedAchievements(), std::vector<std::string>{"perfected_1_id"});
    EXPECT_TRUE(fs::exists(kit::KeyValueStore::pathFor(kit::LocalGameService::STORE_NAME)));
}

TEST_F(LocalGameServiceTest, achievementsScreenIsDismissedThroughItsPresenter) {
    // Without a presenter there is nothing to show, yet the dismissal still comes, so a caller
    // waiting for it is not stuck.
    service->showAchievements();
    turn();
    EXPECT_EQ(notices, std::vector<std::string>{"achievementsViewDismissed:"});

    std::function<void()> close;
    std::vector<std::string> shown;
    service->setScreenPresenter([&](const std::vector<std::string>& unlocked, std::function<void()> dismiss) {
        shown = unlocked;
        close = std::move(dismiss);
    });
    // The presenter is called before showAchievements returns, with an empty list as nothing was
    // unlocked. It keeps dismiss for later, and calling that sends the second notice without
    // another turn.
    service->showAchievements();
    ASSERT_TRUE(close);
    EXPECT_TRUE(shown.empty());
    close();
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(LocalGameServiceTest, pendingNoticesOfADestroyedServiceNeverArrive) {
    service->signIn();
    // This is the only reference the test holds. The sign-in still queued must neither keep the
    // service alive nor reach it once it is gone.
    service.reset();
    turn();
    EXPECT_TRUE(notices.empty());
}

TEST_F(LocalGameServiceTest, analyticsEventsAreAppendedAsLines) {
    ASSERT_TRUE(kit::Analytics::logEvent("First Start: SAL1_TwoSides"));
    ASSERT_TRUE(kit::Analytics::logEvent("First Perfect: SAL1_TwoSides", {{"timeTaken", "12"}}));
    std::ifstream in(kit::Analytics::logPath());
    std::string first;
    std::string second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "First Start: SAL1_TwoSides");
    // Parameters follow the event name as key=value, set off by a tab.
    EXPECT_EQ(second, "First Perfect: SAL1_TwoSides\ttimeTaken=12");
}

TEST_F(LocalGameServiceTest, analyticsSessionStartsOnceWithTheVersionAndNeverWritesItsKey) {
    // Session state is static and would carry over between tests, so it is reset here and again at
    // the end.
    kit::Analytics::reset();
    const std::string key = "K3Y0NLY1NMEM0RY00000";
    // An empty key is refused and leaves no session open.
    EXPECT_FALSE(kit::Analytics::startSession(""));
    EXPECT_FALSE(kit::Analytics::hasSession());
    // Set before the session starts, because the version is written into the session's first line.
    kit::Analytics::setAppVersion("1.2.2");
    ASSERT_TRUE(kit::Analytics::startSession(key));
    // A repeated start also reports success but writes nothing: the whole log is compared below
    // and holds a single line.
    ASSERT_TRUE(kit::Analytics::startSession(key));
    EXPECT_TRUE(kit::Analytics::hasSession());
    std::ifstream in(kit::Analytics::logPath());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, std::string(kit::Analytics::SESSION_START) + "\tversion=1.2.2\n");
    EXPECT_EQ(text.find(key), std::string::npos);
    kit::Analytics::reset();
}

}  // namespace
