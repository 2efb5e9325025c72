#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/InvokerAndroid.h"
#include "game/PlatformAndroid.h"
#include "game/data/CommandChecksum.h"
#include "game/data/GameStateEvent.h"
#include "game/data/ResumeData.h"
#include "game/model/GameState.h"
#include "kit/events/Listener.h"
#include "kit/service/GameService.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/sys/LaunchArguments.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/time/RunLoop.h"
#include "model/ProgressWorld.h"

namespace {

using pelk::GameState;
using pelk::InvokerAndroid;
using pelk::PlatformAndroid;
using Strings = std::vector<std::string>;

struct Uninstall : pelk::Platform {
    static void now() { install(nullptr); }
};

// Two installations of the game on one device: each has its own storage folders, and each start is a fresh
// progress store, platform and launch-command reader over them. The desktop between them records the addresses
// the game opens instead of opening them.
class ProgressTransferTest : public ::testing::Test {
protected:
    ProgressTransferTest() : desktop(std::make_shared<kit::RecordingDesktop>()) {
        previousDesktop = kit::Desktop::install(desktop);
        loop.clear();
        previousClock = loop.setClockSource([] { return 1000.0; });
        world.addShippedStages();
    }
    ~ProgressTransferTest() override {
        stop();
        loop.setClockSource(previousClock);
        kit::Desktop::install(previousDesktop);
    }

    // Starts the game over the installation's folders with these launch arguments, and loads it the way the
    // start-up does: the reader first, then the options, then the puzzle data and the stored progress.
    void start(const kittest::TemporaryFolders& installation, Strings arguments = {}) {
        stop();
        for (auto [folder, name] : {std::pair{kit::StorageFolder::Application, "app"},
                                    std::pair{kit::StorageFolder::ApplicationStorage, "storage"},
                                    std::pair{kit::StorageFolder::Cache, "cache"},
                                    std::pair{kit::StorageFolder::Documents, "documents"}}) {
            kit::StorageFolders::setPath(folder, installation.root / name);
        }
        GameState::resetInstance();
        platform = PlatformAndroid::setPlatformNone();
        if (!arguments.empty()) kit::LaunchArguments::instance().invoke(std::move(arguments));
        invoker = InvokerAndroid::atLaunch();
        runLoop();
        GameState::load(nullptr);
        changes.clear();
        state().addEventListener(pelk::GameStateEvent::GS_CHANGE,
                                 kit::Listener::fromFunction(
                                     [this](kit::Event& event) {
                                         changes.push_back(static_cast<pelk::GameStateEvent&>(event).updatedLevels);
                                     },
                                     kit::Guard()));
        state().setLoadedPuzzles();
        runLoop();
    }
    void stop() {
        invoker.reset();
        Uninstall::now();
        platform.reset();
        kit::LaunchArguments::instance().reset();
        kit::GameService::install(nullptr);
        kit::KeyValueStore::forgetAll();
        loop.clear();
    }
    void runLoop() {
        for (int turn = 0; turn < 200 && loop.hasPending(); ++turn) loop.runDue();
        ASSERT_FALSE(loop.hasPending());
    }
    // Each file of an installation is named by the time it is written.
    void nextMillisecond() { world.now += 1; }
    GameState& state() { return GameState::instance(); }
    std::size_t progressFileCount() const { return kit::LocalFiles::list(PlatformAndroid::progressFolder()).size(); }

    progress_test::ProgressWorld world;
    kittest::TemporaryFolders sender;
    kittest::TemporaryFolders receiver;
    std::shared_ptr<kit::RecordingDesktop> desktop;
    std::shared_ptr<kit::Desktop> previousDesktop;
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    std::shared_ptr<PlatformAndroid> platform;
    std::shared_ptr<InvokerAndroid> invoker;
    std::vector<Strings> changes;
};

TEST_F(ProgressTransferTest, progressMovesBetweenTwoInstallationsThroughTheExportedAddress) {
    // The sender's player solves three puzzles.
    start(sender);
    state().setLevelDone("SAL1_TwoSides", 1);  // not a staged name: dropped
    state().setLevelDone("A1", 3);
    nextMillisecond();
    state().setLevelDone("A2", 6);
    nextMillisecond();
    state().setLevelDone("Pat19", 5);
    nextMillisecond();

    // The receiver's player has results of their own, hints, moves and a puzzle left asleep.
    start(receiver);
    state().addTurns(25, false);
    state().setLevelDone("A1", 5);
    nextMillisecond();
    state().setLevelDone("A2", 4);
    nextMillisecond();
    state().setHintsPurchased("C1", 2);
    nextMillisecond();
    pelk::ResumeData asleep;
    asleep.id = 777;
    asleep.puzzle = "C1";
    asleep.turns = 3;
    platform->saveResume(asleep);
    state().saveToResume(asleep);
    nextMillisecond();
    const std::size_t receiverFiles = progressFileCount();

    // The receiver asks the sender for its progress: the sender is started by a signed "send".
    const std::string send = "cmd.send";
    start(sender, {"pelk://" + send + "*" + pelk::CommandChecksum::of(send)});
    ASSERT_EQ(desktop->openedUrls.size(), 1u);
    const std::string address = desktop->openedUrls.front();
    const std::string command = "cmd.save:s.A:3:6:0:0:0:0:0:0:0:s.Pat1:0:0:0:0:0:0:0:0:5";
    EXPECT_EQ(address, "pelk://" + command + "*" + pelk::CommandChecksum::of(command));
    nextMillisecond();

    // The sender's answer starts the receiver, which imports only what is better than its own.
    start(receiver, {address});
    EXPECT_EQ(state().isLevelDone("A1"), 3);
    EXPECT_EQ(state().isLevelDone("A2"), 4);
    EXPECT_EQ(state().isLevelDone("Pat19"), 5);
    EXPECT_EQ(changes.back(), (Strings{"A1", "Pat19"}));
    // The stored files were read before the import, so nothing of them is hidden.
    EXPECT_EQ(state().getTurns(), 25);
    EXPECT_EQ(state().getHintsPurchased("C1"), 2);
    ASSERT_NE(state().resume, nullptr);
    EXPECT_EQ(state().resume->puzzle, "C1");
    EXPECT_EQ(progressFileCount(), receiverFiles + 1);
    nextMillisecond();

    // The merged progress is the receiver's from now on.
    start(receiver);
    EXPECT_EQ(state().isLevelDone("A1"), 3);
    EXPECT_EQ(state().isLevelDone("A2"), 4);
    EXPECT_EQ(state().isLevelDone("Pat19"), 5);
    EXPECT_EQ(state().getTurns(), 25);
    EXPECT_EQ(state().getHintsPurchased("C1"), 2);
    EXPECT_EQ(desktop->openedUrls.size(), 1u);

    // The sender kept its own.
    start(sender);
    EXPECT_EQ(state().isLevelDone("A2"), 6);
    EXPECT_EQ(state().getHintsPurchased("C1"), 0);
}

TEST_F(ProgressTransferTest, anAddressWhoseResultsWereChangedOnTheWayIsRefused) {
    start(sender);
    state().setLevelDone("A1", 9);
    nextMillisecond();
    const std::string send = "cmd.send";
    start(sender, {"pelk://" + send + "*" + pelk::CommandChecksum::of(send)});
    ASSERT_EQ(desktop->openedUrls.size(), 1u);
    std::string address = desktop->openedUrls.front();
    address.replace(address.find(":9:"), 3, ":1:");
    nextMillisecond();

    start(receiver, {address});
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_FALSE(kit::LocalFiles::exists(PlatformAndroid::progressFolder()));
}

}  // namespace
