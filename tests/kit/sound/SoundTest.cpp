/*
 * Plays one short decoded tone through the shared mixer and checks lengths, completions, volumes
 * and the channel limit. Time comes from a manual clock, so a test jumps straight to the moment
 * when a sound should end instead of waiting for it. Effects share a fixed set of channels while
 * music has one of its own. The mixer is a singleton that keeps its channels alive, so whatever a
 * test leaves playing is stopped after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../time/ManualClock.h"
#include "kit/events/Listener.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"

namespace {

using kit::Sound;
using kit::SoundChannel;
using kit::SoundMixer;

class SoundTest : public ::testing::Test {
protected:
    // The dummy driver lets SDL run without audio hardware; the last argument of 0 leaves a driver
    // already chosen in the environment alone.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto bytes = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
        ASSERT_TRUE(bytes);
        std::string error;
        tone = Sound::fromBytes(*bytes, &error);
        ASSERT_TRUE(tone) << error;
    }
    void TearDown() override {
        SoundMixer::instance().stopAll();
    }
    void countCompletions(SoundChannel& channel, int& count) {
        channel.addEventListener(SoundChannel::SOUND_COMPLETE, kit::Listener::fromFunction([&count](kit::Event&) { ++count; }));
    }
    // Takes a time on the clock, not a step: advanceTo(49) and then advanceTo(50) moves on by one
    // millisecond.
    void advanceTo(double milliseconds) { clock.runAt(milliseconds); }

    kittest::ManualClock clock;
    std::shared_ptr<Sound> tone;
};

TEST_F(SoundTest, decodesMp3BytesAndRefusesOthers) {
    // 0.25 s of tone; the encoder pads a little.
    EXPECT_GT(tone->lengthMilliseconds(), 240);
    // Upper bound for 250 ms of tone plus the encoder's padding; an exact length would tie the
    // test to one encoder.
    EXPECT_LT(tone->lengthMilliseconds(), 330);
    EXPECT_TRUE(SoundMixer::instance().isSilent());

    std::string error;
    const std::string text = "not a sound at all";
    EXPECT_FALSE(Sound::fromBytes(kit::LocalFiles::Bytes(text.begin(), text.end()), &error));
    EXPECT_FALSE(error.empty());
    // Empty input is refused in the same way as bytes that are not a sound.
    EXPECT_FALSE(Sound::fromBytes({}, &error));
}

TEST_F(SoundTest, completionArrivesAfterTheLengthOfEveryLoopWithoutADevice) {
    const double length = tone->lengthMilliseconds();
    int onceDone = 0;
    int loopedDone = 0;
    int offsetDone = 0;
    auto once = tone->play();
    // The second argument counts repeats after the first pass, so 2 means three passes and an end
    // at 3 * length.
    auto looped = tone->play(0, 2, 0.5);
    // Starts 50 ms before the end of the tone, so it completes at 50.
    auto offset = tone->play(length - 50);
    ASSERT_TRUE(once && looped && offset);
    countCompletions(*once, onceDone);
    countCompletions(*looped, loopedDone);
    countCompletions(*offset, offsetDone);
    // The caller's own references may go: the mixer keeps what plays.
    tone.reset();
    once.reset();

    advanceTo(49);
    EXPECT_EQ(offsetDone, 0);
    advanceTo(50);
    EXPECT_EQ(offsetDone, 1);
    advanceTo(length - 1);
    EXPECT_EQ(onceDone, 0);
    advanceTo(length);
    EXPECT_EQ(onceDone, 1);
    // Each end is checked one millisecond early and then on time, so a completion sent too soon,
    // or after each pass, would show.
    advanceTo(3 * length - 1);
    EXPECT_EQ(loopedDone, 0);
    EXPECT_TRUE(looped->isPlaying());
    advanceTo(3 * length);
    EXPECT_EQ(loopedDone, 1);
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_EQ(SoundMixer::instance().playingEffectCount(), 0);
}

TEST_F(SoundTest, volumeChangesWhilePlayingAndIsKeptInRange) {
    auto channel = tone->play(0, 0, 0.8);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.8);
    channel->setVolume(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.25);
    // Values outside 0 to 1 are clamped: 3 becomes 1 and -1 becomes 0. At volume 0 the channel
    // still counts as playing.
    channel->setVolume(3);
    EXPECT_DOUBLE_EQ(channel->volume(), 1);
    channel->setVolume(-1);
    EXPECT_DOUBLE_EQ(channel->volume(), 0);
    EXPECT_TRUE(channel->isPlaying());
}

TEST_F(SoundTest, playingEffectsListsEachChannelWithItsVolumeUntilItEnds) {
    auto music = tone->playMusic(Sound::LOOP_FOREVER, 0.9);
    auto quiet = tone->play(0, 0, 0.3);
    auto loud = tone->play(0, Sound::LOOP_FOREVER, 0.6);
    ASSERT_TRUE(music && quiet && loud);
    auto playing = SoundMixer::instance().playingEffects();
    // Two, not three: the music is left out, and the effects come in the order they were started.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0], quiet);
    EXPECT_DOUBLE_EQ(playing[0]->volume(), 0.3);
    EXPECT_EQ(playing[1], loud);
    EXPECT_EQ(playing[1]->sound(), tone);

    advanceTo(tone->lengthMilliseconds());
    // The list is a copy taken at one moment, so it has to be fetched again after the clock moves.
    // By now quiet has played its single pass and loud goes on.
    playing = SoundMixer::instance().playingEffects();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0], loud);
    loud->stop();
    EXPECT_TRUE(SoundMixer::instance().playingEffects().empty());
}

TEST_F(SoundTest, thirtyTwoEffectChannelsThenNoneUntilOneEnds) {
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < SoundMixer::EFFECT_CHANNELS; ++i) {
        // Channel 0 plays once and the others forever, so the clock alone can free channel 0 while
        // the rest end only when stopped.
        channels.push_back(tone->play(0, i == 0 ? 0 : Sound::LOOP_FOREVER));
        ASSERT_TRUE(channels.back()) << i;
    }
    // With every effect channel taken, play gives a null pointer and does not cut off a sound
    // already playing.
    EXPECT_FALSE(tone->play());
    // Music has a channel of its own.
    auto music = tone->playMusic(Sound::LOOP_FOREVER, 0);
    ASSERT_TRUE(music);

    int stoppedDone = 0;
    countCompletions(*channels[1], stoppedDone);
    channels[1]->stop();
    EXPECT_FALSE(channels[1]->isPlaying());
    // The stopped channel makes room for exactly one more sound, so the next call fails again.
    EXPECT_TRUE(tone->play());
    EXPECT_FALSE(tone->play());

    advanceTo(tone->lengthMilliseconds());
    EXPECT_FALSE(channels[0]->isPlaying());
    // One length later the single-pass sounds have ended, channel 0 among them, so there is room
    // again.
    EXPECT_TRUE(tone->play());
    advanceTo(100 * tone->lengthMilliseconds());
    // Stopping is not completing: no event was sent at the stop, nor in the hundred lengths since.
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundTest, musicLoopsUntilReplacedAndItsVolumeChanges) {
    int firstDone = 0;
    auto first = tone->playMusic(Sound::LOOP_FOREVER, 0);
    ASSERT_TRUE(first);
    countCompletions(*first, firstDone);
    EXPECT_EQ(first->channelIndex(), SoundMixer::MUSIC_CHANNEL);
    advanceTo(50 * tone->lengthMilliseconds());
    EXPECT_TRUE(first->isPlaying());
    first->setVolume(0.6);
    EXPECT_DOUBLE_EQ(first->volume(), 0.6);

    // There is a single music channel, so new music ends the old. That counts as a stop, and the
    // old music's completion listener stays silent.
    auto second = tone->playMusic();
    ASSERT_TRUE(second);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(firstDone, 0);
}

}  // namespace
