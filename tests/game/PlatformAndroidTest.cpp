#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/data/ResumeData.h"
#include "game/model/GameState.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/EndOfStreamError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using pelk::GameState;
using pelk::PlatformAndroid;

struct Options {
    bool music, soundFX, fullscreen, vote, gameMusic;
    bool operator==(const Options&) const = default;
};

Options currentOptions() {
    const GameState& state = GameState::instance();
    return {state.enabledMusic(), state.enabledSoundFX(), state.startFullscreen(), state.voteDone(),
            state.enabledGameMusic()};
}

constexpr Options DEFAULTS{true, true, true, false, false};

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

class PlatformAndroidBytesTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::resetInstance(); }
    void TearDown() override { GameState::resetInstance(); }
};

TEST_F(PlatformAndroidBytesTest, writesTheOptionsAsVersionThreeInFileOrder) {
    GameState::instance().setEnabledSoundFX(false, false);
    GameState::instance().setVoteDone(true, false);
    EXPECT_EQ(PlatformAndroid::buildOptionsBytes(), (Bytes{0, 3, 1, 0, 1, 1, 0}));
}

TEST_F(PlatformAndroidBytesTest, readsEachOptionsVersionAndKeepsDefaultsForWhatAFileLacks) {
    struct Case {
        const char* what;
        Bytes bytes;
        Options expected;
        bool isCutShort;
    };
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
    resume.id = -123456;
    resume.puzzle = "SAL1_TwoSides";
    resume.turns = 4;
    for (std::size_t cell = 0; cell < resume.grid.size(); ++cell) resume.grid[cell] = static_cast<int>(cell % 4);
    const Bytes bytes = PlatformAndroid::buildResumeBytes(resume);
    EXPECT_EQ(bytes.size(), 656u + resume.puzzle.size());
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0, 0, 0x30, 0x39}));
    auto read = PlatformAndroid::readResumeBytes(bytes, -123456);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->puzzle, resume.puzzle);
    EXPECT_EQ(read->turns, 4);
    EXPECT_EQ(read->grid, resume.grid);
}

TEST_F(PlatformAndroidBytesTest, resumeRecordIsAnsweredOnlyWhenItsIdMatchesAndItIsWhole) {
    EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(2, 9, "A1", 1), 8), nullptr);
    EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(2, 9, "A1", 1, 12346), 9), nullptr);
    EXPECT_EQ(PlatformAndroid::readResumeBytes(resumeFile(0, 9, "A1", 1), 9), nullptr);
    auto versionOne = PlatformAndroid::readResumeBytes(resumeFile(1, 9, "A1", 3), 9);
    ASSERT_NE(versionOne, nullptr);
    EXPECT_EQ(versionOne->turns, 3);
    EXPECT_EQ(versionOne->grid[6], 2);
    Bytes cut = resumeFile(2, 9, "A1", 1);
    cut.resize(cut.size() - 6);
    EXPECT_THROW(PlatformAndroid::readResumeBytes(cut, 9), kit::EndOfStreamError);
}

}  // namespace
