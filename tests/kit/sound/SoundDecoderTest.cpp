/*
 * Checks that SoundDecoder turns sound bytes into a Sound over several frames of the run loop,
 * with the same samples as Sound::fromBytes makes in one go. A helper starts the decoding,
 * advances the manual clock frame by frame until the callback has run, and leaves the outcome in
 * the fixture for the test to inspect. Bytes that cannot be decoded must come back as an error on
 * a later turn, and a vanished owner must end the work silently.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../time/ManualClock.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundDecoder.h"
#include "kit/storage/LocalFiles.h"

namespace {

using kit::Sound;
using kit::SoundDecoder;

class SoundDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }
    static std::vector<std::uint8_t> read(const std::string& path) {
        auto bytes = kit::LocalFiles::read(path);
        EXPECT_TRUE(bytes) << path;
        // A value-returning function cannot use the ASSERT macros, so a failed read is reported
        // and the test goes on with no bytes.
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }
    // Frames of the clock until the decoding called back; the number of frames it took.
    int framesUntilDone(std::vector<std::uint8_t> bytes, kit::Guard owner = {}) {
        // The callback writes to the fixture through this. A test that decodes more than once has
        // to clear isDone first, or the check after the call fails.
        SoundDecoder::decode(
            std::move(bytes),
            [this](std::shared_ptr<Sound> made, const std::string& why) {
                sound = std::move(made);
                error = why;
                isDone = true;
            },
            std::move(owner));
        EXPECT_FALSE(isDone) << "called back within the call";
        int frames = 0;
        // Three ways out: the callback ran, the loop has nothing left to do, or 10000 frames have
        // passed. The last two leave isDone false instead of hanging.
        while (!isDone && clock.loop.hasPending() && frames < 10000) {
            ++frames;
            clock.runAt(clock.now + SoundDecoder::FRAME_MILLISECONDS);
        }
        return frames;
    }

    kittest::ManualClock clock;
    std::shared_ptr<Sound> sound;
    std::string error;
    bool isDone = false;
};

TEST_F(SoundDecoderTest, theMenuMusicDecodesASliceAFrameToTheSoundThatDecodingAtOnceMakes) {
    const auto bytes = read(std::string(PELK_SOURCE_DIR) + "/assets/embedded/menuMusic.mp3");
    const auto atOnce = Sound::fromBytes(bytes);
    ASSERT_TRUE(atOnce);
    const int frames = framesUntilDone(bytes);
    ASSERT_TRUE(sound) << error;
    // 72 s of music in slices of SLICE_SECONDS.
    EXPECT_GE(frames, static_cast<int>(atOnce->lengthMilliseconds() / 1000 / SoundDecoder::SLICE_SECONDS));
    EXPECT_NEAR(sound->lengthMilliseconds(), atOnce->lengthMilliseconds(), 30);
    const Mix_Chunk& a = *sound->chunk();
    const Mix_Chunk& b = *atOnce->chunk();
    // The same samples where both have them: the loudest difference is a rounding step.
    int largest = 0;
    const auto* left = reinterpret_cast<const std::int16_t*>(a.abuf);
    const auto* right = reinterpret_cast<const std::int16_t*>(b.abuf);
    // The two lengths may differ slightly, so the comparison stops at the shorter one. alen is in
    // bytes, hence the halving, and the subtraction is done in int, so opposite extremes do not
    // overflow.
    for (std::size_t i = 0; i < std::min(a.alen, b.alen) / 2; ++i) largest = std::max(largest, std::abs(left[i] - right[i]));
    EXPECT_LE(largest, 1);
}

TEST_F(SoundDecoderTest, bytesThatAreNoSoundAreRefusedOnALaterTurn) {
    for (const std::string name : {"notasound.mp3", ""}) {
        SCOPED_TRACE(name);
        isDone = false;
        // An empty name is not read as a path: the decoder is given an empty byte vector instead.
        framesUntilDone(name.empty() ? std::vector<std::uint8_t>{}
                                     : read(std::string(PELK_FIXTURES_DIR) + "/sound/" + name));
        EXPECT_TRUE(isDone);
        EXPECT_EQ(sound, nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SoundDecoderTest, anOwnerGoneStopsTheDecoding) {
    auto owner = std::make_shared<int>(0);
    SoundDecoder::decode(read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3"),
                         [this](std::shared_ptr<Sound>, const std::string&) { isDone = true; }, kit::Guard(owner));
    // The owner goes after decode has returned but before the first frame, so the guard has to be
    // checked when the queued work runs. One frame is enough for the decoder to notice and queue
    // nothing more.
    owner.reset();
    clock.runAt(clock.now + SoundDecoder::FRAME_MILLISECONDS);
    EXPECT_FALSE(isDone);
    EXPECT_FALSE(clock.loop.hasPending());
}

}  // namespace
