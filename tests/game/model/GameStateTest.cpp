/*
 * Checks the store of the player's progress: results and grades, achievements, options, hints, and
 * the binary file that keeps them. Tests set up stages in a ProgressWorld, change the one
 * GameState instance and read what the recording platform was given. Many pass false as the last
 * argument of a setter to change memory without writing a file. Saving works only after
 * setLoadedPuzzles, while loadBytes and buildSaveBytes work without it. Tests of reading replace
 * the instance first, since loading merges into what is already held.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameStateEvent.h"
#include "game/model/GameState.h"
#include "kit/events/Listener.h"
#include "kit/storage/ByteReader.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/EndOfStreamError.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/LocalFiles.h"
#include "kit/util/Log.h"
#include "ProgressWorld.h"

namespace {

using pelk::GameState;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// One puzzle's pair in a progress file, written as one byte each: the best move count, where 0
// means unsolved, and the number of hints revealed.
struct Slot {
    int best = 0;
    int hints = 0;
};
struct Block {
    std::string name;
    std::vector<Slot> slots;  // nine are written; missing ones as 0, 0
};

// A progress file of any version, laid out as the game has written them over time.
Bytes progressFile(int version, int turns, const std::vector<Block>& blocks, int resumeID = 0) {
    // Multi-byte numbers go out with the high byte first. The fields up to the blocks are the same
    // in all versions; only the tail differs.
    kit::ByteWriter writer;
    writer.writeShort(version);
    writer.writeInt(turns);
    writer.writeInt(0);
    writer.writeBoolean(false);
    writer.writeByte(0);
    writer.writeByte(static_cast<int>(blocks.size()));
    for (const Block& block : blocks) {
        writer.writeUTF(block.name);
        for (std::size_t i = 0; i < 9; ++i) {
            // Padding to nine slots gives each block 18 bytes after its name, whatever the test
            // lists. The reader depends on that fixed size to find the next block.
            const Slot slot = i < block.slots.size() ? block.slots[i] : Slot{};
            writer.writeByte(slot.best);
            writer.writeByte(slot.hints);
        }
    }
    // The tail is 1 byte in version 1, 5 in version 2, 8 in version 3 and 9 in version 4. Tests
    // that cut or compare files by their last bytes count on the 9.
    if (version <= 2) writer.writeBoolean(false);
    if (version >= 2) writer.writeInt(20454);
    if (version >= 3) writer.writeInt(resumeID);
    if (version == 4) writer.writeBoolean(false);
    return writer.takeBytes();
}

// Gives each test its own stages and a recording platform that is taken out again at the end, so
// files and achievements counted in one test do not reach the next.
class GameStateTest : public ::testing::Test {
protected:
    GameStateTest() : platform(progress_test::RecordingPlatform::installNew()) {}
    ~GameStateTest() override { progress_test::RecordingPlatform::uninstall(); }

    // Asks for the instance on each call, because resetInstance puts another one in its place and
    // a kept reference would be stale.
    GameState& state() { return GameState::instance(); }
    // Records every "onGSChange" the store raises.
    void watchChanges() {
        // The listener sits on the current instance. A test that resets the state has to call this
        // after the reset to hear the new one.
        state().addEventListener(GameStateEvent::GS_CHANGE,
                                 kit::Listener::fromFunction(
                                     [this](kit::Event& event) {
                                         changes.push_back(static_cast<pelk::GameStateEvent&>(event).updatedLevels);
                                     },
                                     kit::Guard()));
    }
    using GameStateEvent = pelk::GameStateEvent;

    progress_test::ProgressWorld world;
    progress_test::RecordingPlatform& platform;
    std::vector<Strings> changes;
};

// Results and grades -----------------------------------------------------------------------------------------

TEST_F(GameStateTest, gradesAgainstGoldAndSilver) {
    world.addStage("A", 1);
    // The puzzles have gold 3, and silver lets 4 through but not 5. So 3 is perfect and passed, 4
    // is passed only, and 5 is recorded without passing.
    state().setLevelDone("A1", 3, false);
    state().setLevelDone("A2", 4, false);
    state().setLevelDone("A3", 5, false);
    state().setLevelDone("Loose", 1, false);
    EXPECT_TRUE(state().isLevelPerfect("A1"));
    EXPECT_TRUE(state().isLevelPassed("A1"));
    EXPECT_FALSE(state().isLevelPerfect("A2"));
    EXPECT_TRUE(state().isLevelPassed("A2"));
    EXPECT_FALSE(state().isLevelPassed("A3"));
    EXPECT_EQ(state().isLevelDone("A3"), 5);
    EXPECT_FALSE(state().isLevelPassed("A4"));
    // Recorded, but the asset manager holds no such puzzle.
    EXPECT_EQ(state().isLevelDone("Loose"), 1);
    // With no puzzle there are no limits to grade against, so a recorded result of 1 still does
    // not pass. An unknown stage is likewise neither done nor perfect.
    EXPECT_FALSE(state().isLevelPassed("Loose"));
    EXPECT_FALSE(state().isStageDone("Nowhere"));
    EXPECT_FALSE(state().isStagePerfect("Nowhere"));
}

TEST_F(GameStateTest, aZeroScoreChangesNothingAndWritesNothing) {
    world.addStage("A", 1);
    state().setLoadedPuzzles();
    // Saving is on and the puzzles are loaded, so only the zero itself can be what keeps the file
    // from being written.
    state().setLevelDone("A1", 0);
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_TRUE(platform.savedFiles.empty());
}

TEST_F(GameStateTest, aWorseResultKeepsTheBestButStillWritesAFile) {
    world.addStage("A", 1);
    state().setLoadedPuzzles();
    state().setLevelDone("A1", 5);
    state().setLevelDone("A1", 9);
    EXPECT_EQ(state().isLevelDone("A1"), 5);
    // The second call writes although 9 does not beat 5: a file follows each finished puzzle, not
    // each improvement.
    EXPECT_EQ(platform.savedFiles.size(), 2u);
}

TEST_F(GameStateTest, aResultOutsideEveryStageIsDroppedWhenSaving) {
    world.addStage("A", 1);
    state().setLoadedPuzzles();
    // With saving on, a puzzle that belongs to no stage is neither held nor written. "Loose" in
    // the grading test was kept because it was set with saving off.
    state().setLevelDone("!NewLevel", 2);
    EXPECT_EQ(state().isLevelDone("!NewLevel"), 0);
    EXPECT_TRUE(platform.savedFiles.empty());
}

TEST_F(GameStateTest, theNinthPerfectPuzzleSubmitsStagePerfectThenDoneThenRaisesThePerfectTotal) {
    world.addStage("A", 1);
    for (int i = 1; i <= 8; ++i) state().setLevelDone("A" + std::to_string(i), 3, false);
    // Sets the total outright so that the ninth puzzle brings it to 9. This submits counts of its
    // own, which are cleared before the step under test.
    state().setPerfects(8);
    platform.submitted.clear();
    state().setLevelDone("A9", 2);
    // A result of 2 is within gold 3 and completes the stage. The total of 9 reaches the counts 1
    // and 5 but not 10. The comparison is of a list, so the order of submission counts too.
    EXPECT_EQ(platform.submitted, (Strings{"stage_perfect_1", "stage_done_1", "perfected_1", "perfected_5"}));
    EXPECT_EQ(state().getPerfects(), 9);
}

TEST_F(GameStateTest, aStageAlreadyDoneIsSubmittedAgainOnlyByTheCheck) {
    world.addStage("A", 1);
    world.setCompletion({"A"});
    // Nine results of 4 make the stage done but not perfect.
    for (int i = 1; i <= 9; ++i) state().setLevelDone("A" + std::to_string(i), 4, false);
    ASSERT_TRUE(state().isStageDone("A"));
    platform.submitted.clear();
    // Improving A1 from 4 to 3 makes a first perfect puzzle. The stage was done before this
    // result, so stage_done_1 is not sent again.
    state().setLevelDone("A1", 3);
    EXPECT_EQ(platform.submitted, (Strings{"perfected_1"}));
    platform.submitted.clear();
    state().checkAchievements();
    state().checkAchievements();
    // Each check submits everything reached, whether or not it was sent before. The total stays 1
    // after two checks because it is counted afresh and not added to.
    EXPECT_EQ(platform.submitted, (Strings{"stage_done_1", "perfected_1", "stage_done_1", "perfected_1"}));
    EXPECT_EQ(state().getPerfects(), 1);
}

TEST_F(GameStateTest, stageAchievementNamesUseNumbersForTheClassicStages) {
    // Only the capital letters A to E turn into 1 to 5. Other names are used as they are, so "a"
    // stays "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}, {"5C1", "5C1"}, {"Pat1", "Pat1"}, {"a", "a"}};
    for (const auto& [stage, suffix] : cases) {
        platform.submitted.clear();
        state().submitAchievementStageDone(stage);
        state().submitAchievementStagePerfect(stage);
        EXPECT_EQ(platform.submitted, (Strings{"stage_done_" + suffix, "stage_perfect_" + suffix}));
    }
}

TEST_F(GameStateTest, checkCountsPerfectPuzzlesAcrossTheCompletionStages) {
    world.addShippedStages();
    // "Gone" is no stage of the world: the check has to pass over it and go on to B.
    world.setCompletion({"A", "Gone", "B"});
    for (int i = 1; i <= 9; ++i) state().setLevelDone("A" + std::to_string(i), 1, false);
    state().setLevelDone("B1", 3, false);
    state().setLevelDone("B2", 4, false);
    state().checkAchievements();
    // Nine in A and B1 make 10. B2 with 4 moves is passed but not perfect and does not count.
    EXPECT_EQ(state().getPerfects(), 10);
    EXPECT_EQ(platform.submitted, (Strings{"stage_perfect_1", "stage_done_1", "perfected_1", "perfected_5",
                                           "perfected_10"}));
}

// Totals ------------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, moveAchievementsFromTheFiveHundredthMoveOn) {
    // 498 + 1 = 499 submits nothing. The next two moves give 500 and 501, and each submits
    // moves_500 again, as every later move does.
    state().setTurns(498, false);
    state().addTurns(1);
    EXPECT_TRUE(platform.submitted.empty());
    state().addTurns(1);
    state().addTurns(1);
    EXPECT_EQ(platform.submitted, (Strings{"moves_500", "moves_500"}));
    platform.submitted.clear();
    // Adding no moves submits nothing, even with the total already above 500.
    state().addTurns(0);
    EXPECT_TRUE(platform.submitted.empty());
    state().setTurns(999, false);
    state().addTurns(1);
    // At 1000 both reached counts are submitted, the lower one first.
    EXPECT_EQ(platform.submitted, (Strings{"moves_500", "moves_1000"}));
    EXPECT_EQ(state().getTurns(), 1000);
}

TEST_F(GameStateTest, perfectTotalsSubmitEveryReachedCount) {
    state().setPerfects(0);
    EXPECT_TRUE(platform.submitted.empty());
    EXPECT_EQ(kit::KeyValueStore::named("pelk").number("totalPerfects"), 0);
    state().setPerfects(20);
    // The total does not have to land on a count: going from 0 to 20 at once submits the ones in
    // between as well.
    EXPECT_EQ(platform.submitted, (Strings{"perfected_1", "perfected_5", "perfected_10", "perfected_20"}));
    platform.submitted.clear();
    state().addPerfect(10);
    EXPECT_EQ(state().getPerfects(), 30);
    EXPECT_EQ(platform.submitted.back(), "perfected_30");
}

// Completion --------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, percentageCompleteFromNothingToEverything) {
    world.addShippedStages();
    state().calcPercentComplete();
    EXPECT_EQ(state().percentageComplete, 0);
    state().setLevelDone("A1", 4, false);
    state().calcPercentComplete();
    // 1 / 144 is about 0.007, and going up to the next whole percent gives 0.01, so a single
    // solved puzzle already shows.
    EXPECT_DOUBLE_EQ(state().percentageComplete, 0.01);  // 1 / 144, raised
    for (const auto& [name, puzzle] : world.puzzles) state().setLevelDone(name, 1, false);
    state().calcPercentComplete();
    EXPECT_DOUBLE_EQ(state().percentageComplete, 1.0);
}

TEST_F(GameStateTest, percentageOfACompletionListWithoutStagesIsZero) {
    // An empty list leaves no puzzles to divide by; the result has to be 0 and not NaN.
    world.setCompletion({});
    kit::LogCapture log;
    state().calcPercentComplete();
    EXPECT_EQ(state().percentageComplete, 0);
    EXPECT_TRUE(log.contains("DONE PERC: "));
}

// Options and hints -------------------------------------------------------------------------------------------

TEST_F(GameStateTest, optionsWriteTheFileOnlyWhenAValueChangesWithSaving) {
    // These three values are the ones a new state starts with, so setting them changes nothing and
    // writes nothing.
    state().setEnabledMusic(true);
    state().setVoteDone(false);
    state().setEnabledGameMusic(false);
    EXPECT_EQ(platform.optionsSaves, 0);
    // This one does change, but asks not to be saved.
    state().setEnabledSoundFX(false, false);
    EXPECT_EQ(platform.optionsSaves, 0);
    state().setEnabledMusic(false);
    state().setStartFullscreen(false);
    state().setVoteDone(true);
    state().setEnabledGameMusic(true);
    // One write for each of the four changes above.
    EXPECT_EQ(platform.optionsSaves, 4);
    EXPECT_FALSE(state().enabledMusic());
    EXPECT_FALSE(state().enabledSoundFX());
    EXPECT_FALSE(state().startFullscreen());
    EXPECT_TRUE(state().voteDone());
    EXPECT_TRUE(state().enabledGameMusic());
}

TEST_F(GameStateTest, aRevealedHintIsSavedTheMomentItGrows) {
    world.addStage("A", 1);
    state().setLoadedPuzzles();
    state().setHintsPurchased("A1", 1);
    // The same count again is no growth, so it writes no second file.
    state().setHintsPurchased("A1", 1);
    state().setHintsPurchased("A1", 2, false);
    EXPECT_EQ(state().getHintsPurchased("A1"), 2);
    EXPECT_EQ(platform.savedFiles.size(), 1u);
    // The platform's own store keeps the counts too, as written; the game never reads them back.
    kit::KeyValueStore::forgetAll();
    // forgetAll drops what the store holds in memory, so this reads what was written. The 2 is
    // there although its call passed false: that argument holds back the progress file, not this
    // store.
    auto hints = kit::KeyValueStore::named("pelk").object("HintsPurchased");
    ASSERT_TRUE(hints.has_value());
    EXPECT_EQ(hints->at("A1"), 2);
}

// Saving ------------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, savingWaitsForThePuzzleData) {
    world.addStage("A", 1);
    // Nothing may be written before setLoadedPuzzles, or a nearly empty state could replace stored
    // progress that has not been read yet.
    EXPECT_FALSE(state().save());
    state().setLevelDone("A1", 3);
    EXPECT_TRUE(platform.savedFiles.empty());
    EXPECT_EQ(platform.loadSaveCalls, 0);
    state().setLoadedPuzzles();
    // setLoadedPuzzles is also what asks the platform for the stored progress, once.
    EXPECT_EQ(platform.loadSaveCalls, 1);
    EXPECT_TRUE(state().save());
    EXPECT_EQ(platform.savedFiles.size(), 1u);
}

TEST_F(GameStateTest, saveAnswersWhetherTheFileWasWritten) {
    world.addStage("A", 1);
    state().setLoadedPuzzles();
    platform.saveSucceeds = false;
    EXPECT_FALSE(state().save());
    state().setLevelDone("A1", 3);  // a failed write is ignored here
    // The result stays in memory after the failed write, so a later save can still store it.
    EXPECT_EQ(state().isLevelDone("A1"), 3);
    progress_test::RecordingPlatform::uninstall();
    // With no platform installed there is nowhere to write, and the answer is false, not a crash.
    EXPECT_FALSE(state().save());
}

TEST_F(GameStateTest, writesTheVersionFourLayout) {
    world.addStage("A", 1, 2);
    state().setTurns(0x01020304, false);
    state().setLevelDone("A1", 7, false);
    state().setHintsPurchased("A2", 2, false);
    pelk::ResumeData resume;
    resume.id = 0x0A0B0C0D;
    // The changes above pass false and saveToResume does the saving, so the puzzles have to be
    // loaded before it and exactly one file results.
    state().setLoadedPuzzles();
    state().saveToResume(resume);
    ASSERT_EQ(platform.savedFiles.size(), 1u);
    // Version 4 takes two bytes and the moves four, high byte first. Ten bytes on, a 1 counts the
    // blocks; 0, 1, 'A' is the name after its two-byte length. Then come the pairs: 7, 0 for A1
    // and 0, 2 for A2.
    Bytes expected = {0, 4, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 1, 0, 1, 'A', 7, 0, 0, 2};
    expected.insert(expected.end(), 7 * 2, 0);  // slots 3 to 9 of a stage of two
    const Bytes tail = {0, 0, 0x4F, 0xE6, 0x0A, 0x0B, 0x0C, 0x0D, 0};  // day 20454, resume id, reserved
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(platform.savedFiles[0], expected);
}

TEST_F(GameStateTest, progressSurvivesASaveAndAReload) {
    world.addShippedStages();
    state().setTurns(321, false);
    // 200 does not fit a signed byte, which would read it back as -56, so this also checks that
    // slots are read as unsigned.
    state().setLevelDone("A1", 200, false);
    state().setLevelDone("Conv9", 3, false);
    state().setHintsPurchased("B4", 3, false);
    const Bytes saved = state().buildSaveBytes();

    // Loading merges into the state, so without a new one the values below could be left over from
    // memory. The listener is added after the reset for the same reason.
    GameState::resetInstance();
    watchChanges();
    EXPECT_TRUE(state().loadBytes(saved));
    EXPECT_EQ(state().getTurns(), 321);
    EXPECT_EQ(state().isLevelDone("A1"), 200);
    EXPECT_EQ(state().isLevelDone("Conv9"), 3);
    EXPECT_EQ(state().getHintsPurchased("B4"), 3);
    ASSERT_EQ(changes.size(), 1u);
    // The event names the puzzles with a result; B4 brought only hints and is not among them.
    EXPECT_EQ(changes[0], (Strings{"A1", "Conv9"}));
}

TEST_F(GameStateTest, countsAboveAByteAreStoredAs255) {
    world.addStage("A", 1, 3);
    state().setLevelDone("A1", 255, false);
    state().setLevelDone("A2", 256, false);
    // The low byte of 260 is 4, which would come back as a passed puzzle, and that of 256 is 0,
    // which would come back as unsolved. Holding both at 255 prevents this.
    state().setLevelDone("A3", 260, false);
    state().setHintsPurchased("A1", 300, false);
    // Held as the slot will read them back, so a restart changes nothing.
    EXPECT_EQ(state().isLevelDone("A2"), 255);
    EXPECT_EQ(state().isLevelDone("A3"), 255);
    const Bytes saved = state().buildSaveBytes();
    GameState::resetInstance();
    state().loadBytes(saved);
    EXPECT_EQ(state().isLevelDone("A1"), 255);
    EXPECT_EQ(state().isLevelDone("A2"), 255);
    EXPECT_EQ(state().isLevelDone("A3"), 255);
    EXPECT_FALSE(state().isLevelPerfect("A3"));
    // Hints are limited the same way: 300 comes back as 255, not as its low byte 44.
    EXPECT_EQ(state().getHintsPurchased("A1"), 255);
}

TEST_F(GameStateTest, stagesOfOtherThanNinePuzzlesKeepTheirSlots) {
    // A block has nine slots, so S leaves two of them empty and the tenth puzzle of L has none.
    world.addStage("S", 1, 7);
    world.addStage("L", 2, 10);
    state().setLevelDone("S7", 4, false);
    state().setLevelDone("L9", 4, false);
    state().setLevelDone("L10", 4, false);
    const Bytes saved = state().buildSaveBytes();
    // Two blocks of name and 18 bytes each, whatever the stage's size.
    EXPECT_EQ(saved.size(), 2u + 4 + 4 + 1 + 1 + 1 + 2 * (2 + 1 + 18) + 4 + 4 + 1);
    GameState::resetInstance();
    kit::LogCapture log;
    EXPECT_TRUE(state().loadBytes(saved));
    EXPECT_TRUE(state().loadBytes(saved, false));
    EXPECT_EQ(state().isLevelDone("S7"), 4);
    EXPECT_EQ(state().isLevelDone("L9"), 4);
    // L10 was held in memory but had no slot in the file, so a restart loses it.
    EXPECT_EQ(state().isLevelDone("L10"), 0);
    // Once per stage, however many files the reader meets.
    EXPECT_EQ(log.lines(), (Strings{"[GameState] stage S holds 7 puzzles, not 9: its progress has nine slots",
                                    "[GameState] stage L holds 10 puzzles, not 9: its progress has nine slots"}));

    // An older file with nine results for what is now a stage of seven.
    GameState::resetInstance();
    // Slots 8 and 9 hold results that no longer have a puzzle. They must be passed over without an
    // error, and S7 still takes its own.
    std::vector<Slot> nine(9, Slot{5, 1});
    EXPECT_TRUE(state().loadBytes(progressFile(4, 0, {{"S", nine}})));
    EXPECT_EQ(state().isLevelDone("S7"), 5);
}

// Reading -----------------------------------------------------------------------------------------------------

TEST_F(GameStateTest, readsEveryOlderVersion) {
    world.addStage("A", 1);
    pelk::ResumeData record;
    record.puzzle = "A2";
    platform.resumes[77] = std::make_shared<pelk::ResumeData>(record);
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        // A new state for each version, so that a result read from one file cannot pass for that
        // of the next.
        GameState::resetInstance();
        EXPECT_TRUE(state().loadBytes(progressFile(version, 12, {{"A", {{4, 1}}}}, 77)));
        EXPECT_EQ(state().isLevelDone("A1"), 4);
        EXPECT_EQ(state().getHintsPurchased("A1"), 1);
        EXPECT_EQ(state().getTurns(), 12);
        // The record 77 is there for all versions, but files before version 3 hold no resume id
        // and so cannot name it.
        EXPECT_EQ(state().resume != nullptr, version >= 3);
    }
}

TEST_F(GameStateTest, refusesUnknownVersionsWithoutReadingOn) {
    world.addStage("A", 1);
    // The number is compared as a whole: 300 is refused although it takes both bytes of the short.
    // The moves of 99 stay unread, which shows that the reader stops at the version.
    for (int version : {0, -1, 5, 300}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(state().loadBytes(progressFile(version, 99, {{"A", {{2, 2}}}})));
        EXPECT_EQ(state().isLevelDone("A1"), 0);
        EXPECT_EQ(state().getTurns(), 0);
    }
    // No bytes at all are refused with false, while a file that ends after its version, as in the
    // next test, throws.
    EXPECT_FALSE(state().loadBytes({}));
}

TEST_F(GameStateTest, aFileCutShortStopsWithAnEndOfStreamErrorKeepingWhatItRead) {
    world.addStage("A", 1);
    EXPECT_THROW(state().loadBytes({0, 4}), kit::EndOfStreamError);
    EXPECT_EQ(state().getTurns(), 0);
    Bytes cut = progressFile(4, 10, {{"A", {{3, 0}}}});
    // The last five bytes are the one-byte flag and the four-byte id. The blocks come before them,
    // so A1 has been taken by the time the reader runs out.
    cut.resize(cut.size() - 5);  // loses the resume id and the trailing flag
    EXPECT_THROW(state().loadBytes(cut), kit::EndOfStreamError);
    EXPECT_EQ(state().isLevelDone("A1"), 3);
}

TEST_F(GameStateTest, skipsTheBlockOfAStageTheGameNoLongerHas) {
    world.addStage("A", 1);
    world.addStage("B", 2);
    // "Old" stands between two known stages: its 18 bytes have to be read past, or B's block would
    // start at the wrong place.
    EXPECT_TRUE(state().loadBytes(progressFile(4, 0, {{"A", {{5, 0}}}, {"Old", {{1, 9}}}, {"B", {{6, 0}}}})));
    EXPECT_EQ(state().isLevelDone("A1"), 5);
    EXPECT_EQ(state().isLevelDone("B1"), 6);
    EXPECT_EQ(state().isLevelDone("Old1"), 0);
}

TEST_F(GameStateTest, theBlocksOfStagesTheAssetsLackAreWrittenBackUnchangedAsTheLatestFileHadThem) {
    world.addStage("A", 1);
    // Loaded without the second argument, a file counts as the latest. Its block for "Gone" wins
    // over the one in the next file, while "Lost" comes from that older file as the only one to
    // have it.
    EXPECT_TRUE(state().loadBytes(progressFile(4, 0, {{"Gone", {{7, 1}, {0, 0}, {9, 2}}}, {"A", {{5, 0}}}})));
    EXPECT_TRUE(state().loadBytes(progressFile(4, 0, {{"Gone", {{4, 0}}}, {"Lost", {{6, 3}}}}), false));
    // Written back after the stages of this run, however many saves follow.
    const Bytes expected = progressFile(4, 0, {{"A", {{5, 0}}}, {"Gone", {{7, 1}, {0, 0}, {9, 2}}}, {"Lost", {{6, 3}}}});
    for (int save = 0; save < 3; ++save) {
        const Bytes saved = state().buildSaveBytes();
        // An ASSERT, because the comparison below would read past the end of a shorter file.
        ASSERT_EQ(saved.size(), expected.size());
        // Up to the day number, which the clock decides.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end() - 9, saved.begin()));
        GameState::resetInstance();
        // Each round saves what the round before wrote, so a block that was lost, doubled or moved
        // would show by the third save.
        EXPECT_TRUE(state().loadBytes(saved));
    }
    // Back in the assets, the stage takes its results from the kept block.
    world.addStage("Gone", 2);
    GameState::resetInstance();
    EXPECT_TRUE(state().loadBytes(expected));
    EXPECT_EQ(state().isLevelDone("Gone1"), 7);
    EXPECT_EQ(state().isLevelDone("Gone3"), 9);
    EXPECT_EQ(state().getHintsPurchased("Gone3"), 2);
}

TEST_F(GameStateTest, aBestBelowThePuzzlesGoldIsDamageThatStopsTheFileAsACutOneDoes) {
    // No puzzle can be solved in fewer moves than its gold, so a best from 1 to 2 can only be
    // damage. A 0 is exempt, as it means unsolved.
    world.addStage("A", 1);
    // The world's puzzles have gold 3: a flipped byte reads 1 for A2.
    const Bytes flipped = progressFile(4, 10, {{"A", {{4, 0}, {1, 0}, {5, 0}}}});
    EXPECT_THROW(state().loadBytes(flipped), std::runtime_error);
    EXPECT_EQ(state().isLevelDone("A1"), 4);
    EXPECT_EQ(state().isLevelDone("A2"), 0);
    // A3's 5 is a good value, but nothing after the damaged slot is taken. A1 was read before it
    // and stays.
    EXPECT_EQ(state().isLevelDone("A3"), 0);
    // At the gold it is a result like any other.
    EXPECT_TRUE(state().loadBytes(progressFile(4, 10, {{"A", {{4, 0}, {3, 0}}}})));
    EXPECT_EQ(state().isLevelDone("A2"), 3);
}

TEST_F(GameStateTest, filesMergeTheBestResultsAndTakeTheTotalFromTheLatest) {
    world.addStage("A", 1);
    watchChanges();
    EXPECT_TRUE(state().loadBytes(progressFile(4, 40, {{"A", {{7, 0}}}}), true));
    // The second argument says whether this is the latest file. Results merge from any file, the
    // lower count winning: A1 goes from 7 to 5, and A2 gets 3.
    EXPECT_TRUE(state().loadBytes(progressFile(4, 90, {{"A", {{5, 0}, {3, 0}}}}), false));
    EXPECT_EQ(state().isLevelDone("A1"), 5);
    EXPECT_EQ(state().isLevelDone("A2"), 3);
    // The move total comes from the latest file even though the older one has more.
    EXPECT_EQ(state().getTurns(), 40);
    ASSERT_EQ(changes.size(), 1u);
    // Only the latest file raises a change, so A2, brought by the older one, is not announced.
    EXPECT_EQ(changes[0], (Strings{"A1"}));
}

TEST_F(GameStateTest, hintsRevealedKeepTheLargestCountOfAnyFile) {
    world.addStage("A", 1);
    state().loadBytes(progressFile(4, 0, {{"A", {{0, 2}, {0, 0}}}}), true);
    // Unlike results, where the lowest count wins, hints keep the highest: A1 stays at 2 against
    // 1, and A2 rises from 0 to 3.
    state().loadBytes(progressFile(4, 0, {{"A", {{0, 1}, {0, 3}}}}), false);
    EXPECT_EQ(state().getHintsPurchased("A1"), 2);
    EXPECT_EQ(state().getHintsPurchased("A2"), 3);
}

TEST_F(GameStateTest, eachFileWritesThePlatformStoreOnceForAllItsHintsEvenWhenCutShort) {
    world.addStage("A", 1);
    world.addStage("B", 2);
    int writes = 0;
    // The hook is asked at each file rename, and an empty answer lets the rename go ahead. Here it
    // only counts the writes of the store.
    kit::LocalFiles::setRenameFault([&](const auto&) {
        ++writes;
        return std::optional<std::string>();
    });
    state().loadBytes(progressFile(4, 0, {{"A", {{0, 1}, {0, 2}, {0, 3}}}, {"B", {{0, 4}}}}), true);
    EXPECT_EQ(writes, 1);
    // The same counts again change nothing and write nothing.
    state().loadBytes(progressFile(4, 0, {{"A", {{0, 1}, {0, 2}, {0, 3}}}, {"B", {{0, 4}}}}), false);
    EXPECT_EQ(writes, 1);
    Bytes cut = progressFile(4, 0, {{"A", {{0, 5}}}, {"B", {{0, 6}}}});
    // The cut takes the 9 bytes of the tail and 11 of B's 18 slot bytes. The 7 that remain hold
    // three whole pairs, the first being B1's, and half of the fourth.
    cut.resize(cut.size() - 20);  // ends inside B's slots, after B1's
    EXPECT_THROW(state().loadBytes(cut, false), kit::EndOfStreamError);
    // The hints read before the error are still written, in one go, although the load throws.
    EXPECT_EQ(writes, 2);
    // Takes the hook out before the test ends, since it refers to the local counter.
    kit::LocalFiles::setRenameFault({});

    kit::KeyValueStore::forgetAll();
    EXPECT_EQ(kit::KeyValueStore::named("pelk").object("HintsPurchased"),
              (kit::KeyValueStore::Members{{"A1", 5}, {"A2", 2}, {"A3", 3}, {"B1", 6}}));
}

TEST_F(GameStateTest, onlyTheLatestFileDecidesTheResumeRecord) {
    world.addStage("A", 1);
    auto record = std::make_shared<pelk::ResumeData>();
    record->puzzle = "A3";
    platform.resumes[555] = record;
    platform.resumes[444] = std::make_shared<pelk::ResumeData>();

    state().loadBytes(progressFile(4, 0, {}, 555), true);
    // An id of 0 names no record, and in an older file it does not clear the one already found.
    // The third file does name a record, 444, but is not the latest either.
    state().loadBytes(progressFile(4, 0, {}, 0), false);
    state().loadBytes(progressFile(3, 0, {}, 444), false);
    EXPECT_EQ(state().resume, record);

    // The newest file names none: a record left from an older sleep is not brought back.
    GameState::resetInstance();
    state().loadBytes(progressFile(4, 0, {}, 0), true);
    state().loadBytes(progressFile(4, 0, {}, 555), false);
    EXPECT_EQ(state().resume, nullptr);
}

// Reported achievements ---------------------------------------------------------------------------------------

TEST_F(GameStateTest, reportedAchievementsAreWrittenOnceEach) {
    // With nothing reported the file is a two-byte version 1 and a count of 0.
    EXPECT_EQ(state().buildAchievementBytes(), (Bytes{0, 1, 0}));
    state().setAchievementAlreadyReported("zen_1");
    state().setAchievementAlreadyReported("zen_1");
    // Held in memory only: no file is written, and the one from zen_1 does not contain it.
    state().setAchievementAlreadyReported("test1", false);
    EXPECT_TRUE(state().getAchievementAlreadyReported("test1"));
    EXPECT_FALSE(state().getAchievementAlreadyReported("moves_500"));
    // The second report of zen_1 changes nothing and so writes no second file.
    ASSERT_EQ(platform.achievementFiles.size(), 1u);
    EXPECT_EQ(platform.achievementFiles[0], (Bytes{0, 1, 1, 0, 5, 'z', 'e', 'n', '_', '1', 1}));
}

TEST_F(GameStateTest, theAchievementFileHoldsAtMost127Names) {
    // Three names more than the file takes. Saving is off, so the bytes are built only once,
    // below.
    for (int i = 0; i < 130; ++i) state().setAchievementAlreadyReported("a" + std::to_string(i), false);
    const Bytes bytes = state().buildAchievementBytes();
    ASSERT_GT(bytes.size(), 3u);
    // 127 is the largest count a signed byte can hold.
    EXPECT_EQ(bytes[2], 127);
    kit::ByteReader reader(bytes);
    reader.readShort();
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        reader.readUTF();
        EXPECT_TRUE(reader.readBoolean());
    }
    // Nothing is left after 127 entries, so the count matches what follows it and the three extra
    // names are left out altogether.
    EXPECT_EQ(reader.bytesAvailable(), 0u);
}

TEST_F(GameStateTest, loadReadsTheOptionsThenCallsBack) {
    kit::LogCapture log;
    bool called = false;
    GameState::load([&] { called = true; });
    // The callback has run by the time load returns, at least with no stored options, so the
    // caller's code can run inside the call.
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.contains("[GameState] loading save"));
}

}  // namespace
