/*
 * Drives the game state with text commands split on colons and checks what they change: "save"
 * imports move counts, "send" exports them as a signed address. Commands take effect only after
 * setLoadedPuzzles, and those that come earlier are queued. The fixture swaps in a recording
 * platform and desktop, so a test can count written files and opened addresses, and it collects
 * the level names of each change event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/CommandChecksum.h"
#include "game/data/GameStateEvent.h"
#include "game/model/GameState.h"
#include "kit/events/Listener.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/util/Log.h"
#include "ProgressWorld.h"

namespace {

using pelk::GameState;
using Strings = std::vector<std::string>;

// Keeps empty pieces, because a count's place decides its puzzle: "s.A::3" gives "s.A", "" and
// "3", so the 3 still belongs to the second puzzle. An empty text gives one empty piece, not an
// empty list.
Strings splitOnColon(const std::string& text) {
    Strings pieces;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(':', start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

class GameStateCommandsTest : public ::testing::Test {
protected:
    // The doubles go in before the first call of state(), and the desktop that was installed is
    // kept so that the destructor can put it back.
    GameStateCommandsTest()
        : platform(progress_test::RecordingPlatform::installNew()),
          desktop(std::make_shared<kit::RecordingDesktop>()),
          previousDesktop(kit::Desktop::install(desktop)) {
        world.addStage("A", 1);
        world.addStage("B", 2);
        world.addStage("C", 3);
        state().addEventListener(pelk::GameStateEvent::GS_CHANGE,
                                 kit::Listener::fromFunction(
                                     [this](kit::Event& event) {
                                         // The cast relies on GS_CHANGE being raised as a
                                         // GameStateEvent, the type that carries the level names.
                                         changes.push_back(static_cast<pelk::GameStateEvent&>(event).updatedLevels);
                                     },
                                     kit::Guard()));
    }
    ~GameStateCommandsTest() override {
        kit::Desktop::install(previousDesktop);
        progress_test::RecordingPlatform::uninstall();
    }

    GameState& state() { return GameState::instance(); }
    void run(const std::string& command) { state().setURLCommand(splitOnColon(command)); }
    // The text of the one address the export opened, without the scheme and the checksum, after checking both.
    std::string exportedCommand() {
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // reported here and the early return keeps front() off an empty list.
        EXPECT_EQ(desktop->openedUrls.size(), 1u);
        if (desktop->openedUrls.size() != 1) return {};
        const std::string url = desktop->openedUrls.front();
        EXPECT_EQ(url.rfind("pelk://", 0), 0u);
        const auto star = url.find('*');
        const std::string command = url.substr(7, star - 7);
        EXPECT_EQ(url.substr(star + 1), pelk::CommandChecksum::of(command));
        return command;
    }

    progress_test::ProgressWorld world;
    progress_test::RecordingPlatform& platform;
    std::shared_ptr<kit::RecordingDesktop> desktop;
    std::shared_ptr<kit::Desktop> previousDesktop;
    std::vector<Strings> changes;
};

// Import ------------------------------------------------------------------------------------------------------

TEST_F(GameStateCommandsTest, importRecordsOnlyBetterResultsAndWritesProgressAndOptions) {
    state().setLoadedPuzzles();
    state().setLevelDone("A2", 3, false);
    state().setLevelDone("A3", 5, false);
    kit::LogCapture log;
    // The nine counts go to A1 to A9 in order. A 0 stands for an unsolved puzzle and changes
    // nothing, so only the 6 for A1 and the 3 for A9 are taken.
    run("cmd.save:s.A:6:4:5:0:0:0:0:0:3");
    EXPECT_EQ(state().isLevelDone("A1"), 6);
    EXPECT_EQ(state().isLevelDone("A2"), 3);  // worse than the best
    EXPECT_EQ(state().isLevelDone("A3"), 5);  // equal to the best
    EXPECT_EQ(state().isLevelDone("A9"), 3);
    // A result taken by the import has a total time of 1, while A2, whose count was not taken,
    // stays at 0.
    EXPECT_EQ(state().getTotalLevelTime("A1"), 1);
    EXPECT_EQ(state().getTotalLevelTime("A2"), 0);
    // The whole import makes one progress file, one options save and one change event, however
    // many counts it takes.
    EXPECT_EQ(platform.savedFiles.size(), 1u);
    EXPECT_EQ(platform.optionsSaves, 1);
    EXPECT_EQ(changes, (std::vector<Strings>{{"A1", "A9"}}));
    EXPECT_TRUE(log.contains("setting stageName: A"));
    EXPECT_TRUE(log.contains("setting puzzle name: A2 turns: 4"));
    // An import reports no achievements: the menu scene checks them after the change.
    EXPECT_TRUE(platform.submitted.empty());
}

TEST_F(GameStateCommandsTest, anEmptySaveStillWritesBothFilesAndRaisesAnEmptyChange) {
    state().setLoadedPuzzles();
    run("cmd.save");
    EXPECT_EQ(platform.savedFiles.size(), 1u);
    EXPECT_EQ(platform.optionsSaves, 1);
    EXPECT_EQ(changes, (std::vector<Strings>{{}}));
}

TEST_F(GameStateCommandsTest, aCountBelowThePuzzlesGoldIsRefusedWithALineAndTheOthersImported) {
    state().setLoadedPuzzles();
    kit::LogCapture log;
    // The world's puzzles have gold 3.
    run("cmd.save:s.A:2:3:1:9");
    // A refused count still uses up its place, so the 3 goes to A2 and the 9 to A4. A count worse
    // than silver is a valid result too.
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_EQ(state().isLevelDone("A2"), 3);
    EXPECT_EQ(state().isLevelDone("A3"), 0);
    EXPECT_EQ(state().isLevelDone("A4"), 9);
    EXPECT_TRUE(log.contains("[GameState] import refused for A1: 2 moves is below its gold 3"));
    EXPECT_TRUE(log.contains("[GameState] import refused for A3: 1 moves is below its gold 3"));
    EXPECT_EQ(changes, (std::vector<Strings>{{"A2", "A4"}}));
}

TEST_F(GameStateCommandsTest, countsGoToTheSelectedStageInOrderAndStopAtItsLastPuzzle) {
    state().setLoadedPuzzles();
    // B takes 3 to 11 and drops 12, 13 and 14, having only nine puzzles. The counts after the
    // unknown stage go nowhere rather than to B. In "s.C.extra" the stage is the piece after the
    // first dot, and the last "s.A" selects a stage without giving it a count.
    run("cmd.save:s.B:3:4:5:6:7:8:9:10:11:12:13:14:s.Nowhere:3:3:s.C.extra:0:7:7:s.A");
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(state().isLevelDone("B" + std::to_string(i)), i + 2);
    EXPECT_EQ(state().isLevelDone("C1"), 0);
    EXPECT_EQ(state().isLevelDone("C2"), 7);
    EXPECT_EQ(state().isLevelDone("C3"), 7);
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front(), (Strings{"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "C2", "C3"}));
}

TEST_F(GameStateCommandsTest, onlyWholeCountsInTheIntRangeAreRecordedAndEachMovesThePosition) {
    struct Case {
        const char* count;
        int recorded;
    };
    // Fractions are cut off, so "3.5" gives 3 and "0.5" gives 0. Hex and surrounding blanks are
    // read, and one more than INT_MAX counts as no result instead of wrapping.
    const std::vector<Case> cases = {
        {"4", 4},           {"3.5", 3},  {" 7 ", 7},         {"0x10", 16}, {"2147483647", 255},
        {"-3", 0},          {"0", 0},    {"0.5", 0},         {"abc", 0},   {"", 0},
        {"1e999", 0},       {"-1e999", 0}, {"2147483648", 0}, {"1e10", 0},  {"NaN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Without a new state, a good result from one case would stay the best and hide what the
        // next case records.
        GameState::resetInstance();
        state().setLoadedPuzzles();
        run(std::string("cmd.save:s.A:") + c.count + ":3");
        EXPECT_EQ(state().isLevelDone("A1"), c.recorded);
        // The 3 after the tested count reaches A2 in every case, so a count that is not recorded
        // still moves the position.
        EXPECT_EQ(state().isLevelDone("A2"), 3);
    }
}

// A progress slot is one byte: what the import holds in memory is what the next start reads back.
TEST_F(GameStateCommandsTest, importedCountsAboveAByteAreHeldAsTheSlotWillReadThemAfterARestart) {
    state().setLoadedPuzzles();
    state().setLevelDone("A4", 200, false);
    // A4 holds 200, so 199 improves it. The others have no result yet, and those above 255 are
    // held as 255.
    run("cmd.save:s.A:300:255:256:199:2147483647");
    const std::vector<int> held = {255, 255, 255, 199, 255};
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(state().isLevelDone("A" + std::to_string(i + 1)), held[i]) << i;
    }
    ASSERT_EQ(platform.savedFiles.size(), 1u);

    const auto stored = platform.savedFiles.back();
    // The file was copied first, and a new state has no results of its own, so the counts below
    // can come only from the file.
    GameState::resetInstance();
    ASSERT_TRUE(state().loadBytes(stored));
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(state().isLevelDone("A" + std::to_string(i + 1)), held[i]) << i;
    }
}

TEST_F(GameStateCommandsTest, unknownVerbsDoNothing) {
    state().setLoadedPuzzles();
    // The verb is the whole piece after the first dot, compared with its case: "saved" and "SAVE"
    // are not "save", and "cmd" has no verb at all.
    for (const char* command : {"cmd.load:s.A:1", "cmd:s.A:1", "cmd.saved:s.A:1", "", "cmd.SAVE:s.A:1"}) {
        SCOPED_TRACE(command);
        run(command);
    }
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_TRUE(platform.savedFiles.empty());
    EXPECT_TRUE(desktop->openedUrls.empty());
    EXPECT_TRUE(changes.empty());
}

// A clipboard import and a launch argument may both arrive before the stored progress is read: each waits, and
// all run in the order they came, so the export sends the import before it and not the one after.
TEST_F(GameStateCommandsTest, commandsBeforeTheStoredProgressIsReadWaitAndAllRunInOrder) {
    run("cmd.save:s.A:5");
    run("cmd.send");
    run("cmd.save:s.B:6");
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_TRUE(platform.savedFiles.empty());
    EXPECT_TRUE(desktop->openedUrls.empty());
    state().setLoadedPuzzles();
    EXPECT_EQ(state().isLevelDone("A1"), 5);
    EXPECT_EQ(state().isLevelDone("B1"), 6);
    // The export lists A alone, as B's import came after it in the queue.
    EXPECT_EQ(exportedCommand(), "cmd.save:s.A:5:0:0:0:0:0:0:0:0");
    // One file for each import; the export writes none.
    EXPECT_EQ(platform.savedFiles.size(), 2u);
    // Once read, a later command runs at once.
    run("cmd.save:s.C:4");
    EXPECT_EQ(state().isLevelDone("C1"), 4);
}

// Export ------------------------------------------------------------------------------------------------------

TEST_F(GameStateCommandsTest, exportWithNothingSolvedSendsTheBareSignedCommand) {
    state().setLoadedPuzzles();
    kit::LogCapture log;
    run("cmd.send");
    EXPECT_EQ(exportedCommand(), "cmd.save");
    EXPECT_TRUE(log.contains("done save: cmd.save"));
    EXPECT_TRUE(platform.savedFiles.empty());
}

TEST_F(GameStateCommandsTest, exportListsEveryPuzzleOfEachStageWithASolvedOneInStageOrder) {
    // Order 0.5 puts this stage before A in the export, although it was added last.
    world.addStage("Early", 0.5);
    state().setLoadedPuzzles();
    state().setLevelDone("C4", 7, false);
    // A result of 2 is below gold 3, yet setLevelDone takes it; the refusal belongs to the import.
    state().setLevelDone("Early9", 2, false);
    run("other.send.anything");
    // A and B have nothing solved and are left out, while a listed stage writes 0 for its unsolved
    // puzzles so that the places stay right. Only the verb "send" matters, not the words around
    // it.
    EXPECT_EQ(exportedCommand(), "cmd.save:s.Early:0:0:0:0:0:0:0:0:2:s.C:0:0:0:7:0:0:0:0:0");
}

TEST_F(GameStateCommandsTest, anExportWithNoApplicationToTakeItIsLogged) {
    // Makes the recording desktop turn the address down, as when no application handles the
    // scheme.
    desktop->isOpeningAccepted = false;
    state().setLoadedPuzzles();
    kit::LogCapture log;
    run("cmd.send");
    EXPECT_TRUE(log.contains("[GameState] no application took the progress"));
}

}  // namespace
