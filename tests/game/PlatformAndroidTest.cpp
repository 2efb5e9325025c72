/*
 * Checks the byte layouts and the stored files in which PlatformAndroid keeps options, progress,
 * the resume record and reported achievements. The first fixture works on byte arrays in memory,
 * the second on real files, with a time of day the tests set through world.now. Loading progress
 * is spread over the run loop: setLoadedPuzzles() queues the reading, and the state changes only
 * as the loop is run. A restart is imitated by GameState::resetInstance(), which drops what is in
 * memory and leaves the files for the next load.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/data/ResumeData.h"
#include "game/model/GameState.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/EndOfStreamError.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "model/ProgressWorld.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using pelk::GameState;
using pelk::PlatformAndroid;

// The members stand in the order of the bytes in the options file, and the tests fill them by
// position, so a reordering changes what each expected value means. Version 1 holds the first
// three, version 2 adds vote, version 3 adds gameMusic.
struct Options {
    bool music, soundFX, fullscreen, vote, gameMusic;
    bool operator==(const Options&) const = default;
};

Options currentOptions() {
    const GameState& state = GameState::instance();
    return {state.enabledMusic(), state.enabledSoundFX(), state.startFullscreen(), state.voteDone(),
            state.enabledGameMusic()};
}

// What a freshly reset GameState answers, and so what must remain for each option a file does not
// supply.
constexpr Options DEFAULTS{true, true, true, false, false};

// Builds a resume record by hand, independently of buildResumeBytes(), so that wrong ids, versions
// and markers can be made. The cells repeat 1 to 5, so cell 6 holds 6 % 5 + 1 = 2. The end marker
// is written from version 2 on; a version 1 record ends with its last cell.
Bytes resumeFile(int version, std::int32_t id, const std::string& puzzle, int turns, std::int32_t marker = 12345) {
    kit::ByteWriter writer;
    writer.writeShort(version);
    writer.writeInt(id);
    writer.writeUTF(puzzle);
    writer.writeInt(turns);
    for (int cell = 0; cell < 160; ++cell) writer.writeInt(cell % 5 + 1);
    if (version >= 2) writer.writeInt(marker);
    return writer.takeBytes();
}

// GameState is one instance for the whole process, so it is reset on both sides of a test to keep
// options from leaking into the next.
class PlatformAndroidBytesTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::resetInstance(); }
    void TearDown() override { GameState::resetInstance(); }
};

TEST_F(PlatformAndroidBytesTest, writesTheOptionsAsVersionThreeInFileOrder) {
    GameState::instance().setEnabledSoundFX(false, false);
    GameState::instance().setVoteDone(true, false);
    // Two bytes of version, then one byte each: music 1, sound effects 0, full screen 1, vote 1,
    // game music 0.
    EXPECT_EQ(PlatformAndroid::buildOptionsBytes(), (Bytes{0, 3, 1, 0, 1, 1, 0}));
}

TEST_F(PlatformAndroidBytesTest, readsEachOptionsVersionAndKeepsDefaultsForWhatAFileLacks) {
    struct Case {
        const char* what;
        Bytes bytes;
        Options expected;
        bool isCutShort;
    };
    // Options take effect one by one as they are read: the file cut after its first option leaves
    // music false and the other four at their defaults. A version outside 1 to 3 changes nothing
    // and does not throw, even where, as with version 4, enough bytes follow.
    const std::vector<Case> cases = {
        {"version 1", {0, 1, 0, 0, 0}, {false, false, false, false, false}, false},
        {"version 2", {0, 2, 0, 0, 0, 1}, {false, false, false, true, false}, false},
        {"version 3", {0, 3, 0, 1, 0, 1, 1}, {false, true, false, true, true}, false},
        {"version 4", {0, 4, 0, 0, 0, 1, 1, 0}, DEFAULTS, false},
        {"version 0", {0, 0, 0, 0, 0}, DEFAULTS, false},
        {"any non-zero byte is true", {0, 3, 0, 0, 7, 0x80, 0xFF}, {false, false, true, true, true}, false},
        {"cut after the first option", {0, 3, 0}, {false, true, true, false, false}, true},
        {"cut inside the version", {0}, DEFAULTS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset the values read for one case would pass for the defaults of the next.
        GameState::resetInstance();
        if (c.isCutShort) {
            EXPECT_THROW(PlatformAndroid::readOptionsBytes(c.bytes), kit::EndOfStreamError);
        } else {
            EXPECT_NO_THROW(PlatformAndroid::readOptionsBytes(c.bytes));
        }
        EXPECT_EQ(currentOptions(), c.expected);
    }
}

TEST_F(PlatformAndroidBytesTest, resumeRecordRoundTripsInItsLayout) {
    pelk::ResumeData resume;
    // A negative id shows that the sign survives the four bytes.
    resume.id = -123456;
    resume.puzzle = "SAL1_TwoSides";
    resume.turns = 4;
    for (std::size_t cell = 0; cell < resume.grid.size(); ++cell) resume.grid[cell] = static_cast<int>(cell % 4);
    const Bytes bytes = PlatformAndroid::buildResumeBytes(resume);
    // 2 for the version, 4 for the id, 2 for the length of the name, 4 for the turns, 160 cells of
    // 4 and 4 for the end marker make 656; the name's own bytes come on top.
    EXPECT_EQ(bytes.size(), 656u + resume.puzzle.size());
    // 0x3039 is 12345, the end marker, with the high byte first.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0, 0, 0x30, 0x39}));
    auto read = PlatformAndroid::readResumeBytes(bytes, -123456);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->puzzle, resume.puzzle);
    EXPECT_EQ(read->turns, 4);
    EXPECT_EQ(read->grid, resume.grid);
}

TEST_F(PlatformAndroidBytesTest, resumeRecordIsAnsweredOnlyWhenItsIdMatchesAndItIsWhole) {
    // The three refusals differ from a good record in one thing each: the id asked for, the end
    // marker, the version.
    EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(2, 9, "A1", 1), 8), nullptr);
    EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(2, 9, "A1", 1, 12346), 9), nullptr);
    EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(0, 9, "A1", 1), 9), nullptr);
    // Version 1 carries no end marker, so it must be accepted without one.
    auto versionOne = PlatformAndroid::readResumeBytes(resumeFile(1, 9, "A1", 3), 9);
    ASSERT_NE(versionOne, nullptr);
    EXPECT_EQ(versionOne->turns, 3);
    EXPECT_EQ(versionOne->grid[6], 2);
    Bytes cut = resumeFile(2, 9, "A1", 1);
    // Six bytes take away the 4 of the marker and 2 of the last cell. The reading therefore runs
    // out inside the grid and throws, where a whole record with a wrong marker answers null.
    cut.resize(cut.size() - 6);
    EXPECT_THROW(PlatformAndroid::readResumeBytes(cut, 9), kit::EndOfStreamError);
}

// A version this game never wrote, or a record whose end marker is damaged, is no record, with one line; a
// record of an earlier sleep (another id) is not damage and says nothing.
TEST_F(PlatformAndroidBytesTest, aResumeRecordOfAnUnknownVersionOrDamagedIsRefusedWithOneLine) {
    struct Case {
        int version;
        std::int32_t id;
        std::int32_t marker;
        const char* line;
    };
    // The first five cases carry the id that is asked for, 9, so it is the version or the marker
    // that refuses them. The last is sound but has id 8, which must stay silent.
    const Case cases[] = {
        {9, 9, 12345, "[Platform] resume record refused: version 9 is not one of 1 to 2"},
        {3, 9, 12345, "[Platform] resume record refused: version 3 is not one of 1 to 2"},
        {0, 9, 12345, "[Platform] resume record refused: version 0 is not one of 1 to 2"},
        {-1, 9, 12345, "[Platform] resume record refused: version -1 is not one of 1 to 2"},
        {2, 9, 12346, "[Platform] resume record refused: its end marker is not 12345"},
        {2, 8, 12345, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        kit::LogCapture log;
        EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(c.version, c.id, "A1", 1, c.marker), 9), nullptr);
        // The whole log is compared, so a second line for the same refusal fails as well.
        EXPECT_EQ(log.lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

// Stored files --------------------------------------------------------------------------------------------

using kit::LocalFiles;
using Path = std::filesystem::path;

// Undoes its platform's install, for the tests of the real file operations.
struct Uninstall : pelk::Platform {
    static void now() { install(nullptr); }
};

// A whole version-4 progress file that holds only a total of moves.
Bytes progressOnly(int turns) {
    // The record takes 22 bytes: 2 for the version, 4 for the total, 4, three single bytes, 4, 4
    // and 1. The total comes right after the version, so a file cut near its end still yields it.
    kit::ByteWriter writer;
    writer.writeShort(4);
    writer.writeInt(turns);
    writer.writeInt(0);
    writer.writeBoolean(false);
    writer.writeByte(0);
    writer.writeByte(0);
    writer.writeInt(20454);
    writer.writeInt(0);
    writer.writeBoolean(false);
    return writer.takeBytes();
}

// The world is declared before the platform, so it is constructed first and destroyed last. The
// platform thus starts and ends while the world it works in exists.
class PlatformAndroidFilesTest : public ::testing::Test {
protected:
    PlatformAndroidFilesTest() : platform(PlatformAndroid::setPlatformNone()) {
        // The loop is shared by the whole process, so reads left waiting by an earlier test are
        // dropped first. Its clock is then fixed at 1000.0, and the previous source is kept for
        // the destructor to put back.
        loop.clear();
        previousClock = loop.setClockSource([] { return 1000.0; });
        world.addStage("A", 1);
        world.addStage("B", 2);
    }
    ~PlatformAndroidFilesTest() override {
        // A test's rename fault captures that test's locals by reference, and these are gone by
        // now, so it has to be removed before anything else can write a file.
        LocalFiles::setRenameFault(nullptr);
        loop.clear();
        loop.setClockSource(previousClock);
        Uninstall::now();
    }

    GameState& state() { return GameState::instance(); }
    // Progress file names in the folder, oldest first.
    std::vector<std::string> progressNames() const {
        // The names are sorted as text, which equals the order of age only while the stamps have
        // the same number of digits. Whatever else lies in the folder is listed too.
        std::vector<std::string> names;
        for (const Path& path : LocalFiles::list(PlatformAndroid::progressFolder())) {
            names.push_back(path.filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes `count` progress files, one millisecond apart, ending just before now.
    void fillProgressFolder(int count) {
        // A count of 3 gives the stamps now - 3, now - 2 and now - 1, which leaves the stamp now
        // free for the save under test. The two bytes are a bare version 4: enough to be rotated,
        // too short to be read as progress.
        for (int i = 0; i < count; ++i) {
            const auto name = "PELK_" + std::to_string(world.now - count + i);
            ASSERT_TRUE(LocalFiles::write(PlatformAndroid::progressFolder() / name, Bytes{0, 4}));
        }
    }
    void writeFile(const Path& path, const Bytes& bytes) { ASSERT_TRUE(LocalFiles::write(path, bytes)); }
    // Runs the loop until nothing waits; returns the number of turns it took.
    int runLoopDry() {
        // The limit of 100 turns ends the loop even if a task keeps queueing itself again.
        int turns = 0;
        while (loop.hasPending() && turns < 100) {
            loop.runDue();
            ++turns;
        }
        return turns;
    }

    progress_test::ProgressWorld world;
    std::shared_ptr<PlatformAndroid> platform;
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
};

TEST_F(PlatformAndroidFilesTest, theFirstSaveCreatesTheFolderAndNamesTheFileByTheTime) {
    EXPECT_FALSE(LocalFiles::exists(PlatformAndroid::progressFolder()));
    EXPECT_TRUE(platform->saveBytes({0, 4}));
    // The number is the starting value of world.now in milliseconds.
    EXPECT_EQ(progressNames(), (std::vector<std::string>{"PELK_1767225600123"}));
    EXPECT_EQ(LocalFiles::read(PlatformAndroid::progressFolder() / "PELK_1767225600123"), (Bytes{0, 4}));
}

TEST_F(PlatformAndroidFilesTest, rotationBringsTheProgressFilesDownToTwenty) {
    struct Case {
        int before;
        std::size_t after;
        bool isOldestKept;
    };
    // The save itself counts: 19 + 1 is exactly 20 and nothing goes, 20 + 1 drops the oldest, 25 +
    // 1 drops the six oldest.
    for (const Case& c : {Case{19, 20, true}, Case{20, 20, false}, Case{25, 20, false}}) {
        SCOPED_TRACE(c.before);
        // Clears out the files of the previous case, so that the count before the save is exact.
        LocalFiles::remove(PlatformAndroid::progressFolder());
        fillProgressFolder(c.before);
        const std::string oldest = progressNames().front();
        EXPECT_TRUE(platform->saveBytes({0, 4}));
        const auto names = progressNames();
        EXPECT_EQ(names.size(), c.after);
        EXPECT_EQ(names.back(), "PELK_" + std::to_string(world.now));
        EXPECT_EQ(names.front() == oldest, c.isOldestKept);
    }
}

TEST_F(PlatformAndroidFilesTest, rotationDeletesOnlyTheGamesOwnFilesAndNoneItCouldNotRead) {
    const Path folder = PlatformAndroid::progressFolder();
    // Beside the progress files: a folder, a foreign file, a link bearing a progress name, and an oldest file that
    // cannot be read (a FIFO) which the reading met.
    ASSERT_TRUE(LocalFiles::write(folder / "AAA" / "kept", Bytes{1}));
    writeFile(folder / "ANOTE", Bytes{2});
    writeFile(folder / "PELK_-1", Bytes{3});
    std::filesystem::create_symlink(folder / "ANOTE", folder / "PELK_1");
    ASSERT_EQ(::mkfifo((folder / "PELK_2").c_str(), 0600), 0);
    // These thirty are newer than the FIFO but hold no whole record, so the reading passes over
    // each of them and does reach PELK_2. Being cut short does not protect them: the save below
    // still rotates the oldest away.
    fillProgressFolder(30);
    kit::LogCapture log;
    state().setLoadedPuzzles();
    runLoopDry();
    EXPECT_TRUE(log.contains("Data load error: refused " + (folder / "PELK_2").string() +
                             ": it is a FIFO, not a regular file"));
    EXPECT_TRUE(log.contains("[Platform] " + (folder / "ANOTE").string() + " is no progress file of the game"));
    EXPECT_TRUE(state().save());
    auto names = progressNames();
    for (const char* kept : {"AAA", "ANOTE", "PELK_-1", "PELK_1", "PELK_2"}) {
        SCOPED_TRACE(kept);
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end());
    }
    EXPECT_EQ(LocalFiles::read(folder / "AAA" / "kept"), Bytes{1});
    // Beside them stay the twenty newest files the game wrote, this save's included.
    EXPECT_EQ(names.size(), 5u + 20);
    // The twenty kept stamps run from now - 19 to now, so now - 20 is the newest one removed.
    EXPECT_TRUE(LocalFiles::exists(folder / ("PELK_" + std::to_string(world.now))));
    EXPECT_TRUE(LocalFiles::exists(folder / ("PELK_" + std::to_string(world.now - 19))));
    EXPECT_FALSE(LocalFiles::exists(folder / ("PELK_" + std::to_string(world.now - 20))));
}

TEST_F(PlatformAndroidFilesTest, progressFilesAreOrderedByTheNumberInTheirNames) {
    const Path folder = PlatformAndroid::progressFolder();
    // As text, the twelve-digit stamp sorted first and stayed the latest for ever.
    writeFile(folder / "PELK_999999999999", progressOnly(1));
    // The three stamps have 12, 13 and 14 digits, so sorting by text and sorting by number give
    // opposite orders.
    writeFile(folder / "PELK_1767225600000", progressOnly(50));
    writeFile(folder / "PELK_10000000000000", progressOnly(70));
    std::vector<std::string> order;
    for (const auto& file : PlatformAndroid::progressFilesNewestFirst()) order.push_back(file.path.filename().string());
    EXPECT_EQ(order, (std::vector<std::string>{"PELK_10000000000000", "PELK_1767225600000", "PELK_999999999999"}));
    state().setLoadedPuzzles();
    runLoopDry();
    // 70 is the total in the file with the highest number; the two lower ones do not replace it.
    EXPECT_EQ(state().getTurns(), 70);
    // A new save is named after the newest by number.
    EXPECT_TRUE(state().save());
    // world.now is below the newest stamp here, so the save takes that stamp plus one:
    // 10000000000000 becomes 10000000000001.
    EXPECT_EQ(PlatformAndroid::progressFilesNewestFirst().front().stamp, 10000000000001);
}

TEST_F(PlatformAndroidFilesTest, noReadableProgressFileIsSaidInOneLineAndTheFilesStay) {
    const Path folder = PlatformAndroid::progressFolder();
    ASSERT_TRUE(LocalFiles::createDirectories(folder));
    // /dev/zero never comes to an end, so the link must be refused by its kind and not by reading
    // it. The second file is of a version, 9, that the game does not read.
    std::filesystem::create_symlink("/dev/zero", folder / "PELK_1000000000001");
    writeFile(folder / "PELK_1000000000002", {0, 9});
    kit::LogCapture log;
    state().setLoadedPuzzles();
    runLoopDry();
    EXPECT_TRUE(log.contains("[Platform] none of the 2 progress files could be read: the game runs without them, and keeps them"));
    // With these 25 and the save, the folder is far above twenty files, and the two unreadable
    // ones bear the lowest stamps. By age alone they would be the first to go.
    fillProgressFolder(25);
    EXPECT_TRUE(state().save());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "PELK_1000000000001"));
    EXPECT_TRUE(LocalFiles::exists(folder / "PELK_1000000000002"));
}

TEST_F(PlatformAndroidFilesTest, aClockSetBackStillMakesEachSaveTheNewestFile) {
    fillProgressFolder(20);
    // Overwrites the newest of the twenty files, so the folder still holds twenty and the latest
    // one carries a total of 70.
    writeFile(PlatformAndroid::progressFolder() / ("PELK_" + std::to_string(world.now - 1)), progressOnly(70));
    state().setLoadedPuzzles();
    runLoopDry();
    ASSERT_EQ(state().getTurns(), 70);

    // Named by the clock alone, the next saves would be the oldest files in the folder: rotated
    // away first and never read as the latest.
    world.now -= 86'400'000;  // the device's clock is set back a day
    state().addTurns(5);
    ASSERT_TRUE(state().save());
    world.now += 1;
    state().addTurns(5);
    pelk::ResumeData resume;
    resume.puzzle = "A2";
    // The resume record is written first and the progress file that leads to it second, so both
    // have to come out newest for the record to be found again.
    platform->saveResume(resume);
    state().saveToResume(resume);
    EXPECT_EQ(progressNames().size(), 20u);

    GameState::resetInstance();
    state().setLoadedPuzzles();
    runLoopDry();
    // 70 + 5 + 5: both saves made under the earlier clock were counted, the second on top of the
    // first.
    EXPECT_EQ(state().getTurns(), 80);
    ASSERT_NE(state().resume, nullptr);
    EXPECT_EQ(state().resume->puzzle, "A2");
}

TEST_F(PlatformAndroidFilesTest, aWriteCutShortLeavesEveryFileAsItWas) {
    fillProgressFolder(20);
    writeFile(PlatformAndroid::optionsPath(), {0, 3, 1, 1, 1, 0, 0});
    writeFile(PlatformAndroid::resumePath(), resumeFile(2, 9, "A1", 1));
    writeFile(PlatformAndroid::achievementsPath(), {0, 1, 0});
    const auto before = progressNames();
    std::vector<std::string> seenBeforeRename;
    // The fault is set after the files above have been written, and from here on it refuses every
    // rename. It runs when the new bytes are written but not yet in place, so the listing shows
    // what the folder holds at that moment. Options, resume and achievements pass through here
    // too, hence the check of the folder.
    LocalFiles::setRenameFault([&](const Path& target) -> std::optional<std::string> {
        if (target.parent_path() == PlatformAndroid::progressFolder()) seenBeforeRename = progressNames();
        return std::string("disk full");
    });
    kit::LogCapture log;
    state().setLoadedPuzzles();
    runLoopDry();
    EXPECT_FALSE(state().save());
    // The half-written file never shows in the folder, and nothing was rotated away.
    EXPECT_EQ(seenBeforeRename, before);
    EXPECT_EQ(progressNames(), before);
    EXPECT_TRUE(log.contains("Data save error: disk full"));

    // This setter, like the achievement one below, writes its file at once, and the refusal shows
    // up in the log while the old bytes stay.
    state().setEnabledMusic(false);
    EXPECT_TRUE(log.contains("Option save error: disk full"));
    EXPECT_EQ(LocalFiles::read(PlatformAndroid::optionsPath()), (Bytes{0, 3, 1, 1, 1, 0, 0}));

    pelk::ResumeData resume;
    platform->saveResume(resume);
    state().setAchievementAlreadyReported("zen_1");
    EXPECT_EQ(LocalFiles::read(PlatformAndroid::resumePath()), resumeFile(2, 9, "A1", 1));
    EXPECT_EQ(LocalFiles::read(PlatformAndroid::achievementsPath()), (Bytes{0, 1, 0}));
}

TEST_F(PlatformAndroidFilesTest, progressSurvivesASaveARestartAndAReload) {
    state().setLoadedPuzzles();
    state().addTurns(12);
    state().setLevelDone("A1", 3);
    // Saves are named by the millisecond, so moving the time on by one gives the second save the
    // stamp ending in 124 and makes two files of them.
    world.now += 1;
    state().setHintsPurchased("B2", 2);
    state().setAchievementAlreadyReported("zen_1");
    EXPECT_EQ(progressNames().size(), 2u);
    // Version 1 in two bytes, a 1, the length 5 in two bytes, the five letters of the name and a
    // last 1.
    EXPECT_EQ(LocalFiles::read(PlatformAndroid::achievementsPath()),
              (Bytes{0, 1, 1, 0, 5, 'z', 'e', 'n', '_', '1', 1}));

    GameState::resetInstance();
    kit::LogCapture log;
    state().setLoadedPuzzles();
    EXPECT_EQ(state().isLevelDone("A1"), 0);  // nothing arrives within the call
    runLoopDry();
    EXPECT_EQ(state().isLevelDone("A1"), 3);
    EXPECT_EQ(state().getHintsPurchased("B2"), 2);
    EXPECT_EQ(state().getTurns(), 12);
    // Reported achievements are not read back: every start begins with none.
    EXPECT_FALSE(state().getAchievementAlreadyReported("zen_1"));
    // The file ending in 124 is the newer save. It holds the level, the hints and the total
    // together, since each save writes the whole progress.
    EXPECT_TRUE(log.contains("Loading Save " + (PlatformAndroid::progressFolder() / "PELK_1767225600124").string()));
    EXPECT_TRUE(log.contains("Loaded Save"));
}

TEST_F(PlatformAndroidFilesTest, readsTheFilesNewestFirstOnePerTurnAndOnlyAnAcceptedFileIsTheLatest) {
    const Path folder = PlatformAndroid::progressFolder();
    writeFile(folder / "PELK_1000000000004", {0, 5});  // a newer game's file: refused
    Bytes cut = progressOnly(90);
    // 19 of the 22 bytes remain, so the total of 90 is read before the data runs out.
    cut.resize(cut.size() - 3);  // ends inside the day number
    writeFile(folder / "PELK_1000000000003", cut);
    writeFile(folder / "PELK_1000000000002", progressOnly(40));
    writeFile(folder / "PELK_1000000000001", progressOnly(70));
    std::vector<int> turnsSeen;
    kit::LogCapture log;
    state().setLoadedPuzzles();
    EXPECT_EQ(state().getTurns(), 0);
    // Each pass runs the loop once and notes the total, which makes the pace of one file a turn
    // visible.
    while (loop.hasPending()) {
        loop.runDue();
        turnsSeen.push_back(state().getTurns());
    }
    // The file cut short set its total before it failed; the next whole file is still the latest.
    EXPECT_EQ(turnsSeen, (std::vector<int>{0, 90, 40, 40}));
    EXPECT_TRUE(log.contains("Data load error: " + (folder / "PELK_1000000000003").string() + ": end of stream"));
    EXPECT_TRUE(log.contains("Data load error: " + (folder / "PELK_1000000000004").string() +
                             " is no progress this game reads (2 bytes)"));
}

TEST_F(PlatformAndroidFilesTest, skipsAFileRotatedAwayWhileTheFilesAreRead) {
    const Path folder = PlatformAndroid::progressFolder();
    writeFile(folder / "PELK_1000000000002", {0, 5});
    writeFile(folder / "PELK_1000000000001", progressOnly(90));
    writeFile(folder / "PELK_1000000000000", progressOnly(70));
    state().setLoadedPuzzles();
    // The file goes after the reading was queued but before its turn comes. The refused file ahead
    // of it sends the reading on, and a total of 90 would mean that it had been read all the same.
    LocalFiles::remove(folder / "PELK_1000000000001");
    runLoopDry();
    EXPECT_EQ(state().getTurns(), 70);
}

TEST_F(PlatformAndroidFilesTest, startingSweepsTheTemporariesOfSavesKilledBeforeTheirRename) {
    // Obtains the id of a process that has certainly ended: the child leaves at once and waitpid()
    // collects it. _exit() keeps the child from running the exit handlers and flushing the buffers
    // it shares with the test program.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // A temporary's name ends in the id of the process that writes it. This swaps the test's own
    // ending for another writer's: with own id 4242 and writer 4300, ".4242.tmp" becomes
    // ".4300.tmp".
    const auto named = [](const Path& target, pid_t writer) {
        auto path = LocalFiles::temporaryPathFor(target).string();
        const std::string own = "." + std::to_string(::getpid()) + ".tmp";
        return Path(path.replace(path.size() - own.size(), own.size(), "." + std::to_string(writer) + ".tmp"));
    };
    const std::vector<Path> stale = {named(PlatformAndroid::progressFolder() / "PELK_5", ended),
                                     named(PlatformAndroid::optionsPath(), ended),
                                     named(PlatformAndroid::resumePath(), ended)};
    // The parent process is still running, so its temporary may belong to a save under way and has
    // to stay.
    const Path running = named(PlatformAndroid::optionsPath(), ::getppid());
    for (const Path& path : stale) writeFile(path, {0, 4});
    writeFile(running, {0, 3});

    kit::LogCapture log;
    // Setting the platform up again is the start that does the sweeping; the fixture's own start
    // came before these files existed.
    platform = PlatformAndroid::setPlatformNone();
    for (const Path& path : stale) EXPECT_FALSE(LocalFiles::exists(path)) << path;
    EXPECT_TRUE(LocalFiles::exists(running));
    EXPECT_TRUE(log.contains("[Platform] removed 3 stale temporary files"));
}

TEST_F(PlatformAndroidFilesTest, withoutAProgressFolderNothingIsRead) {
    state().setLoadedPuzzles();
    // With no folder there is nothing to list, so not even a single turn is queued.
    EXPECT_FALSE(loop.hasPending());
    EXPECT_EQ(state().getTurns(), 0);
}

TEST_F(PlatformAndroidFilesTest, aPendingReadStopsWhenThePlatformGoes) {
    writeFile(PlatformAndroid::progressFolder() / "PELK_1", progressOnly(90));
    state().setLoadedPuzzles();
    // Two holders have to let go, the installed platform and the fixture's own pointer, before the
    // queued read finds its platform gone.
    Uninstall::now();
    platform.reset();
    runLoopDry();
    EXPECT_EQ(state().getTurns(), 0);
}

TEST_F(PlatformAndroidFilesTest, optionsSurviveARestart) {
    state().setEnabledMusic(false);
    state().setVoteDone(true);
    GameState::resetInstance();
    kit::LogCapture log;
    GameState::load(nullptr);
    EXPECT_EQ(currentOptions(), (Options{false, true, true, true, false}));
    EXPECT_FALSE(log.contains("error"));
}

TEST_F(PlatformAndroidFilesTest, optionsFileCutShortKeepsWhatItReadAndLogs) {
    // Version 3 with the music byte alone.
    // readsEachOptionsVersionAndKeepsDefaultsForWhatAFileLacks sees the reader throw on such
    // bytes; loadOptions() must turn that into a log line and keep the option already read.
    writeFile(PlatformAndroid::optionsPath(), {0, 3, 0});
    kit::LogCapture log;
    platform->loadOptions();
    EXPECT_EQ(currentOptions(), (Options{false, true, true, false, false}));
    EXPECT_TRUE(log.contains("Option load error: "));
}

TEST_F(PlatformAndroidFilesTest, anOptionsFileThatCannotBeReadIsNeverWrittenOver) {
    const Path options = PlatformAndroid::optionsPath();
    ASSERT_TRUE(LocalFiles::createDirectories(options.parent_path()));
    const Bytes newer = {0, 4, 0, 0, 0, 1, 1, 1};
    // One byte above the limit of 1024. All bytes are zero, but the size is what the expected line
    // names.
    const Bytes oversized(PlatformAndroid::OPTIONS_MAX_BYTES + 1, 0);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* line;
    };
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(options.c_str(), 0600), 0); }, "it is a FIFO, not a regular file"},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", options); }, "it is a device"},
        {"too large", [&] { writeFile(options, oversized); }, "above the 1024 it may hold"},
        {"newer version", [&] { writeFile(options, newer); }, "is of a version this game does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the FIFO, link or file of the previous case; for a link this takes the link
        // itself and leaves its target alone.
        std::filesystem::remove(options);
        c.make();
        // symlink_status() looks at the link and not at the device behind it, so a link replaced
        // by a regular file would be noticed. The contents are compared for regular files alone,
        // as the other two kinds have none to read back.
        const auto before = std::filesystem::symlink_status(options).type();
        const auto bytesBefore =
            before == std::filesystem::file_type::regular ? LocalFiles::read(options) : std::nullopt;
        GameState::resetInstance();
        // A new platform for each case, so that whether the file may be written is decided by this
        // case's file alone.
        platform = PlatformAndroid::setPlatformNone();
        kit::LogCapture log;
        GameState::load(nullptr);
        EXPECT_TRUE(log.contains("Option load error: "));
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_TRUE(log.contains("the options keep their defaults in memory and the file is kept"));
        // The setter would normally write the file. After a refused load the change must hold in
        // memory while the kind and bytes on disk stay as they were.
        state().setEnabledMusic(false);
        EXPECT_FALSE(state().enabledMusic());
        EXPECT_EQ(std::filesystem::symlink_status(options).type(), before);
        if (bytesBefore) {
            EXPECT_EQ(LocalFiles::read(options), bytesBefore);
        }
    }
}

TEST_F(PlatformAndroidFilesTest, resumeRecordIsFoundThroughTheLatestProgressFile) {
    pelk::ResumeData resume;
    resume.puzzle = "A4";
    resume.turns = 2;
    // 159 is the last of the 160 cells, so a grid stored one cell short would show.
    resume.grid[159] = 5;
    platform->saveResume(resume);
    state().setLoadedPuzzles();
    state().saveToResume(resume);

    GameState::resetInstance();
    state().setLoadedPuzzles();
    runLoopDry();
    ASSERT_NE(state().resume, nullptr);
    EXPECT_EQ(state().resume->puzzle, "A4");
    EXPECT_EQ(state().resume->turns, 2);
    EXPECT_EQ(state().resume->grid[159], 5);
    // The file is still there and whole; the id that does not match is what makes the answer null.
    EXPECT_EQ(platform->loadResume(resume.id + 1), nullptr);
}

TEST_F(PlatformAndroidFilesTest, resumeFileCutShortAnswersNoneAndLogs) {
    // A missing file is simply no record.
    EXPECT_EQ(platform->loadResume(1), nullptr);
    writeFile(PlatformAndroid::resumePath(), resumeFile(2, 1, "A1", 1));
    ASSERT_NE(platform->loadResume(1), nullptr);
    // Version 2 and id 1 match what is asked for, so the reading goes on and runs out after the
    // first of the two bytes that give the name's length. A wrong id would also answer null, but
    // would not prove that the cut is caught and logged.
    writeFile(PlatformAndroid::resumePath(), {0, 2, 0, 0, 0, 1, 0});
    kit::LogCapture log;
    EXPECT_EQ(platform->loadResume(1), nullptr);
    EXPECT_TRUE(log.contains("resume load error: "));
}

}  // namespace
