/*
 * Checks how the phone platform talks to a game service: signing in and out, showing achievements
 * and reporting unlocks. Requests go from the platform to a local service, whose answers arrive as
 * events on later turns of the run loop; the platform then logs them, sends its own sign-in or
 * sign-out event, or marks an achievement as reported. A test therefore makes a call, looks at
 * what is true at once, runs the loop and looks again. The last tests cover the calls that only
 * trace, and the table that pairs achievement names with service identifiers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/data/GameServiceAchievements.h"
#include "game/model/GameState.h"
#include "kit/events/Listener.h"
#include "kit/service/LocalGameService.h"
#include "kit/storage/LocalFiles.h"
#include "kit/sys/Desktop.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "model/ProgressWorld.h"

namespace {

using pelk::GameState;
using pelk::Platform;
using pelk::PlatformAndroid;
using Strings = std::vector<std::string>;

struct Uninstall : Platform {
    static void now() { install(nullptr); }
};

// A phone platform over a fresh local game service, in storage folders of its own.
class PlatformAndroidServiceTest : public ::testing::Test {
protected:
    // The service is installed before the platform is made, so the platform finds this fresh one
    // to listen to. The recorder is attached to both sign events last, and its list shows their
    // order as well as their number.
    PlatformAndroidServiceTest() {
        loop.clear();
        service = std::make_shared<kit::LocalGameService>();
        kit::GameService::install(service);
        platform = PlatformAndroid::setPlatformNone();
        for (const char* type : {Platform::PELK_GPLAY_SIGNIN, Platform::PELK_GPLAY_SIGNOUT}) {
            platform->addEventListener(type, kit::Listener::fromFunction(
                                                 [this](kit::Event& event) { events.push_back(event.type()); }));
        }
    }
    // The platform has two owners, the installed instance and this fixture. Both must let go
    // before it is destroyed, and that happens while its service is still installed.
    ~PlatformAndroidServiceTest() override {
        Uninstall::now();
        platform.reset();
        kit::GameService::install(nullptr);
        loop.clear();
    }

    void runLoop() {
        // Ten turns are plenty for a local answer, and the bound keeps a task that queues itself
        // again from hanging the test.
        for (int turn = 0; turn < 10 && loop.hasPending(); ++turn) loop.runDue();
    }
    void signIn() {
        platform->loginGamecenter();
        runLoop();
        // The sign-in event is dropped, so tests that begin signed in can compare the list with
        // what they caused themselves.
        events.clear();
    }
    GameState& state() { return GameState::instance(); }

    progress_test::ProgressWorld world;
    kit::RunLoop& loop = kit::RunLoop::instance();
    std::shared_ptr<kit::LocalGameService> service;
    std::shared_ptr<PlatformAndroid> platform;
    Strings events;
};

TEST_F(PlatformAndroidServiceTest, signInAnswersOnALaterTurnWithTheLocalPlayer) {
    kit::LogCapture log;
    platform->loginGamecenter();
    // Both lines are written within the call, while the answer is still waiting in the loop; that
    // is why no event has been recorded yet.
    EXPECT_EQ(log.lines(), (Strings{"[GPG] Attempting to sign in...", "[GPG] Waiting for sign in response..."}));
    EXPECT_TRUE(events.empty());
    runLoop();
    EXPECT_EQ(events, (Strings{"PELK_GPLAY_SIGNIN"}));
    EXPECT_TRUE(log.contains("[GPG] Player signed in! : " + kit::LocalGameService::playerId() + "[" +
                             kit::LocalGameService::playerName() + "]"));
    EXPECT_TRUE(platform->isGCLoggedIn());

    log.clear();
    platform->logoutGamecenter();
    runLoop();
    EXPECT_EQ(events, (Strings{"PELK_GPLAY_SIGNIN", "PELK_GPLAY_SIGNOUT"}));
    EXPECT_EQ(log.lines(), (Strings{"[GPG] Signing out.", "[GPG] Player signed out!"}));
}

TEST_F(PlatformAndroidServiceTest, signedOutTheCheckAnswersFalseAndSendsSignOutEachTime) {
    kit::LogCapture log;
    EXPECT_FALSE(platform->isGCLoggedIn());
    EXPECT_FALSE(platform->isGCLoggedIn());
    platform->showAchievements();
    runLoop();
    // The check is not a plain query: while signed out, each call sends a sign-out event. Two come
    // from the direct calls and the third from showAchievements, which stops at the same point
    // without opening the screen.
    EXPECT_EQ(events, (Strings{"PELK_GPLAY_SIGNOUT", "PELK_GPLAY_SIGNOUT", "PELK_GPLAY_SIGNOUT"}));
    EXPECT_FALSE(log.contains("Showing achievements"));
    EXPECT_FALSE(log.contains("Games View dismissed."));
    EXPECT_TRUE(log.contains("[GPG] Not signed in!"));
}

TEST_F(PlatformAndroidServiceTest, theAchievementsScreenOpensWhenSignedInAndItsDismissalIsTraced) {
    signIn();
    kit::LogCapture log;
    platform->showAchievements();
    EXPECT_TRUE(log.contains("[GPG] Showing achievements..."));
    runLoop();
    EXPECT_TRUE(log.contains("[GPG] Games View dismissed."));
    EXPECT_TRUE(events.empty());
}

TEST_F(PlatformAndroidServiceTest, aConfirmedUnlockMarksTheNameReportedSoItIsSentOnce) {
    signIn();
    kit::LogCapture log;
    state().submitAchievment("perfected_1", 1, true, true);
    EXPECT_TRUE(log.contains("submitted achievement: perfected_1"));
    // Submitting does not mark the name. The mark waits for the service's confirmation on a later
    // turn, so an unlock that fails is not taken for a reported one.
    EXPECT_FALSE(state().getAchievementAlreadyReported("perfected_1"));
    runLoop();
    const std::string id = *pelk::GameServiceAchievements::serviceIdFor("perfected_1");
    EXPECT_TRUE(state().getAchievementAlreadyReported("perfected_1"));
    EXPECT_TRUE(log.contains("[GPG] The achievement '" + id + "' was unlocked!"));
    EXPECT_EQ(service->unlockedAchievements(), (Strings{id}));
    EXPECT_TRUE(kit::LocalFiles::exists(PlatformAndroid::achievementsPath()));

    log.clear();
    // The name is now marked as reported, so the same call ends before it writes a log line or
    // reaches the service.
    state().submitAchievment("perfected_1", 1, true, true);
    runLoop();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlatformAndroidServiceTest, namesWithoutAServiceEntryAreNeverSent) {
    signIn();
    kit::LogCapture log;
    for (const char* name : {"zen_1", "moves_500", "moves_1000", "stage_done_Conv", "stage_perfect_Conv", "test1"}) {
        state().submitAchievment(name, 1, true, true);
    }
    runLoop();
    // An empty log shows that these names are dropped before the submission line, not refused
    // later by the service.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(service->unlockedAchievements().empty());
}

TEST_F(PlatformAndroidServiceTest, signedOutAnUnlockFailsAndTheNameStaysUnreported) {
    kit::LogCapture log;
    state().submitAchievment("failed_first", 1, true, true);
    runLoop();
    EXPECT_TRUE(log.contains("submitted achievement: failed_first"));
    EXPECT_TRUE(log.contains("[GPG] ERROR: achievementUnlockFailed: not signed in"));
    // The submission was logged, yet the name stays unmarked, so a later submission after signing
    // in is not held back by this failure.
    EXPECT_FALSE(state().getAchievementAlreadyReported("failed_first"));
}

TEST_F(PlatformAndroidServiceTest, anUnlockNoticeOfAnIdentifierOutsideTheTableIsTracedAndIgnored) {
    kit::LogCapture log;
    kit::GameServiceEvent notice(kit::GameServiceEvent::ACHIEVEMENT_UNLOCKED);
    notice.achievementId = "CgkI-somebody-else";
    // The notice is sent straight from the service, since submitting by name could never produce
    // an identifier that the table lacks.
    service->dispatchEvent(notice);
    EXPECT_EQ(log.lines(), (Strings{"[GPG] unknown achievement 'CgkI-somebody-else' unlocked; ignored"}));
    EXPECT_FALSE(kit::LocalFiles::exists(PlatformAndroid::achievementsPath()));
}

TEST_F(PlatformAndroidServiceTest, noticesAfterThePlatformIsGoneReachNobody) {
    platform->loginGamecenter();
    // The sign-in answer is still pending when both owners let go of the platform. The answer then
    // finds no listener, which shows that the platform takes its listeners off the service when it
    // is destroyed.
    Uninstall::now();
    platform.reset();
    runLoop();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(service->hasEventListener(kit::GameServiceEvent::SIGN_IN_SUCCEEDED));
}

TEST_F(PlatformAndroidServiceTest, immersiveModeAndAmbientAudioAreOnlyTracedWhileSleepReachesTheDesktop) {
    auto desktop = std::make_shared<kit::RecordingDesktop>();
    // The former desktop is kept and installed again at the end, because the installed one is
    // shared by the whole process.
    auto previous = kit::Desktop::install(desktop);
    kit::LogCapture log;
    platform->setImmersive(true);
    platform->setAudioToAmbient();
    platform->setCanSleep(false);
    platform->setCanSleep(true);
    EXPECT_EQ(log.lines(), (Strings{"[Platform] immersive full screen requested: nothing to do on a desktop window",
                                    "[Platform] ambient audio requested: nothing to do on a desktop"}));
    // The value passed to setCanSleep becomes the screen saver setting unchanged: false, then
    // true.
    EXPECT_EQ(desktop->screenSaverEnabled, (std::vector<bool>{false, true}));
    kit::Desktop::install(previous);
}

TEST(GameServiceAchievements, tableHoldsTwentyDistinctEntriesReadBothWays) {
    const auto& table = pelk::GameServiceAchievements::table();
    EXPECT_EQ(table.size(), 20u);
    std::set<std::string> names;
    std::set<std::string> ids;
    for (const auto& entry : table) {
        names.insert(entry.name);
        ids.insert(entry.serviceId);
        EXPECT_EQ(pelk::GameServiceAchievements::nameFor(entry.serviceId), entry.name);
        EXPECT_EQ(pelk::GameServiceAchievements::serviceIdFor(entry.name), entry.serviceId);
    }
    // A set drops duplicates, so twenty names and twenty identifiers from twenty entries mean that
    // none repeats, and the lookup works in both directions.
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_TRUE(names.count("stage_perfect_Pat1"));
    EXPECT_FALSE(pelk::GameServiceAchievements::serviceIdFor("stage_done_Conv"));
}

}  // namespace
