/*
 * Fades music by tweening the volume of a SoundTransform and copying it to the channel after each
 * step. The transform does not follow a channel by itself: the tween's update callback has to call
 * applyTo.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "kit/anim/Juggler.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/sound/SoundTransform.h"
#include "kit/storage/LocalFiles.h"

namespace {

TEST(SoundTransform, aFadeOfItsVolumeReachesTheChannelItIsAppliedTo) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto bytes = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
    ASSERT_TRUE(bytes);
    auto tone = kit::Sound::fromBytes(*bytes);
    ASSERT_TRUE(tone);
    auto music = tone->playMusic(kit::Sound::LOOP_FOREVER, 1);
    ASSERT_TRUE(music);

    kit::Juggler juggler;
    auto volume = std::make_shared<kit::SoundTransform>();
    auto fade = juggler.tween(volume, 1, {{"volume", 0.2}});
    fade->onUpdate([&] { volume->applyTo(music.get()); });
    juggler.advanceTime(0.5);
    // Halfway from 1 to 0.2 is 1 - 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(music->volume(), 0.6, 1e-9);
    juggler.advanceTime(0.5);
    EXPECT_NEAR(music->volume(), 0.2, 1e-9);

    // Without a channel only the setting moves; names other than the volume are refused.
    volume->applyTo(nullptr);
    EXPECT_FALSE(volume->setProperty("pan", 1));
    EXPECT_FALSE(volume->getProperty("pan"));
    // There is no fixture to clean up, and the endless music would go on playing in the shared
    // mixer.
    kit::SoundMixer::instance().stopAll();
}

}  // namespace
