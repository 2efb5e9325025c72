/*
 * Records the mixer's output to a WAV file while a manual clock moves time on, then checks level
 * and timing by measuring stretches of the samples read back. Each fixture test starts sounds at
 * chosen clock times, ends the recording through finish and compares the result with the decoded
 * tone itself. The last test stands outside the fixture and checks how a path that cannot be
 * opened is refused.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "../time/ManualClock.h"
#include "WavSamples.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"

namespace {

using kit::Sound;
using kit::SoundMixer;

// The first sample of a moment on the clock: 44.1 stereo frames a millisecond.
std::size_t at(double milliseconds) { return static_cast<std::size_t>(milliseconds * 44.1) * 2; }

class MixRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto bytes = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
        ASSERT_TRUE(bytes);
        tone = Sound::fromBytes(*bytes);
        ASSERT_TRUE(tone);
        std::string error;
        ASSERT_TRUE(SoundMixer::instance().startRecording(path, error)) << error;
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp failed or a test ended early, so a recording
        // may still be open here. After finish this is a second stop, and its result is ignored.
        SoundMixer::instance().stopRecording();
        SoundMixer::instance().stopAll();
        std::filesystem::remove(path);
    }
    std::vector<std::int16_t> finish() {
        // The recording is stopped before the file is read, so the samples are those of a finished
        // file.
        EXPECT_TRUE(SoundMixer::instance().stopRecording());
        return kittest::readWavSamples(path);
    }
    // The tone's own samples: what a mix without headroom played of it alone at full volume.
    std::vector<std::int16_t> toneSamples() const {
        const auto* samples = reinterpret_cast<const std::int16_t*>(tone->chunk()->abuf);
        // alen counts bytes, and a 16-bit sample takes two.
        return {samples, samples + tone->chunk()->alen / 2};
    }

    kittest::ManualClock clock;
    std::shared_ptr<Sound> tone;
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("pelk-mix-" + std::to_string(::getpid()) + ".wav")).string();
};

TEST_F(MixRecorderTest, aSoundAloneKeepsItsLevelAndItsPlaceOnTheClock) {
    clock.runAt(100);
    auto channel = tone->play();
    ASSERT_TRUE(channel);
    clock.runAt(1000);
    const auto samples = finish();
    ASSERT_EQ(samples.size(), at(1000));
    // rmsDecibels returns -200 for a stretch whose samples are all zero, so this demands exact
    // silence. It returns the same for an empty stretch, which the size check above rules out
    // here.
    EXPECT_EQ(kittest::rmsDecibels(samples, 0, at(100)), -200) << "silent before it starts";
    const std::size_t end = at(100) + toneSamples().size();
    EXPECT_NEAR(kittest::rmsDecibels(samples, at(100), end), kittest::rmsDecibels(toneSamples()), 0.1);
    EXPECT_EQ(kittest::rmsDecibels(samples, end), -200) << "silent after it ends";
}

TEST_F(MixRecorderTest, volumeLoopsStartTimeAndStopAreMixedAsTheDevicePlaysThem) {
    const double length = tone->lengthMilliseconds();
    auto looped = tone->play(0, 1, 0.5);
    ASSERT_TRUE(looped);
    clock.runAt(2 * length + 100);
    auto fromTheMiddle = tone->play(length / 2);
    ASSERT_TRUE(fromTheMiddle);
    clock.runAt(2 * length + 110);
    fromTheMiddle->stop();
    clock.runAt(2 * length + 200);
    const auto samples = finish();
    // The one loop makes two plays in a row. Half volume is 20 * log10(0.5), about -6 dB.
    EXPECT_NEAR(kittest::rmsDecibels(samples, 0, at(2 * length)), kittest::rmsDecibels(toneSamples()) - 6, 0.2);
    // One frame is skipped at the start because the tone's length need not fall on a whole frame.
    EXPECT_EQ(kittest::rmsDecibels(samples, at(2 * length) + 2, at(2 * length + 100)), -200) << "two plays, then none";
    EXPECT_GT(kittest::rmsDecibels(samples, at(2 * length + 100), at(2 * length + 110)), -40);
    // One millisecond of margin after the stop at 2 * length + 110.
    EXPECT_EQ(kittest::rmsDecibels(samples, at(2 * length + 111)), -200) << "stopped";
}

TEST_F(MixRecorderTest, manyLoudSoundsAtOnceReachNoFullScaleSample) {
    std::vector<std::shared_ptr<kit::SoundChannel>> channels;
    for (int i = 0; i < 12; ++i) channels.push_back(tone->play());
    clock.runAt(tone->lengthMilliseconds());
    const auto samples = finish();
    EXPECT_EQ(kittest::countFullScale(samples), 0);
    // Staying off full scale by turning everything down would not do: twelve tones together must
    // still be louder than one.
    EXPECT_GT(kittest::rmsDecibels(samples), kittest::rmsDecibels(toneSamples()));
}

TEST(MixRecorder, aFileThatCannotBeWrittenIsRefusedWithItsName) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    EXPECT_FALSE(SoundMixer::instance().startRecording("/nonexistent-folder/mix.wav", error));
    EXPECT_NE(error.find("/nonexistent-folder/mix.wav"), std::string::npos) << error;
    // A refused start leaves no recording open, so there is nothing to stop and the result is
    // false.
    EXPECT_FALSE(SoundMixer::instance().stopRecording());
}

}  // namespace
