/*
 * Drives the sound manager through building groups by name prefix, playing random picks from them,
 * and counting what plays against a group's least delay and instance cap. The fixture supplies
 * sounds from an in-memory map and a clock it steps by hand, so a sound ends when the test
 * advances time and runs the loop. The run loop, mixer and game state are shared by the whole
 * process, which is why they are put back after each test. Later tests cover the no-repeat pick,
 * the volume variation and the default lookup through the asset manager.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/data/SoundGroupData.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundInstance.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace {

using pelk::GameState;
using pelk::SoundGroupData;
using pelk::SoundManager;

// Sounds play on the silent mixer: channels end by the run loop's clock, which the test drives.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        loop.clear();
        // The clock reads this fixture's nowMs, so TearDown has to put the previous one back
        // before the fixture is destroyed.
        previousClock = loop.setClockSource([this] { return nowMs; });
        auto bytes = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
        ASSERT_TRUE(bytes);
        toneBytes = *bytes;
        GameState::instance().setEnabledSoundFX(true, false);
        // The first function lists the names that start with a prefix, the second turns a name
        // into a sound or null. Both read the map when called, so a test can add sounds after
        // SetUp as long as it does so before building the group.
        manager.setSoundSource({[this](const std::string& prefix) {
                                    std::vector<std::string> names;
                                    for (const auto& [name, sound] : sounds) {
                                        if (name.starts_with(prefix)) names.push_back(name);
                                    }
                                    return names;
                                },
                                [this](const std::string& name) -> std::shared_ptr<kit::Sound> {
                                    const auto found = sounds.find(name);
                                    return found == sounds.end() ? nullptr : found->second;
                                }});
    }
    void TearDown() override {
        kit::SoundMixer::instance().stopAll();
        loop.clear();
        loop.setClockSource(previousClock);
        GameState::instance().setEnabledSoundFX(true, false);
    }

    // Names count from 1: "fold_next" with 3 gives fold_next1 to fold_next3, each a separate sound
    // made from the same tone.
    void addSounds(const std::string& prefix, int count) {
        for (int i = 1; i <= count; ++i) {
            auto sound = kit::Sound::fromBytes(toneBytes);
            ASSERT_TRUE(sound);
            sounds[prefix + std::to_string(i)] = sound;
        }
    }
    static SoundGroupData record(const std::string& name, double minDelay, int maxInstances, double volumeVary) {
        SoundGroupData data;
        data.name = name;
        data.soundsPrefix = name;
        data.minDelay = minDelay;
        data.maxInstances = maxInstances;
        data.volumeVary = volumeVary;
        return data;
    }
    // Time moves before the loop runs, so callbacks see the new time. The second pass picks up
    // work that becomes due during the first.
    void advanceMs(double milliseconds) {
        nowMs += milliseconds;
        loop.runDue();
        loop.runDue();
    }
    // Past the end of every sound started so far.
    void letEverythingEnd() { advanceMs(sounds.begin()->second->lengthMilliseconds() + 100); }
    // Needs a group that was built under this name, since getLimit returns null otherwise.
    int playing(const std::string& limit) const { return manager.getLimit(limit)->playing(); }

    kit::RunLoop& loop = kit::RunLoop::instance();
    double nowMs = 10'000;
    kit::RunLoop::ClockSource previousClock;
    std::vector<std::uint8_t> toneBytes;
    std::map<std::string, std::shared_ptr<kit::Sound>> sounds;
    SoundManager manager{42};
};

TEST_F(SoundManagerTest, buildsAGroupOnceFromTheSoundsOfItsPrefix) {
    addSounds("fold_next", 3);
    addSounds("fold_start", 2);
    auto group = manager.addSoundGroup(record("fold_next", 0.07, 5, 0.3));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->count(), 3);
    EXPECT_EQ(group->varyVolume, 0.3);
    EXPECT_EQ(manager.getSoundGroup("fold_next"), group);
    // The second record has other values, yet the group built first comes back: a name that is
    // already known is not rebuilt.
    EXPECT_EQ(manager.addSoundGroup(record("fold_next", 0, -1, 0)), group);
    EXPECT_EQ(manager.getSoundGroup("fold_start"), nullptr);
    ASSERT_TRUE(manager.getLimit("fold_next"));
}

TEST_F(SoundManagerTest, aMissingSoundBuildsNothing) {
    addSounds("fold_corner", 2);
    // The source lists a name that it cannot deliver. One such gap gives up the whole group, even
    // though fold_corner1 is found, and leaves neither a group nor a limit behind.
    manager.setSoundSource({[](const std::string&) { return std::vector<std::string>{"fold_corner1", "gone"}; },
                            [this](const std::string& name) -> std::shared_ptr<kit::Sound> {
                                return sounds.count(name) ? sounds[name] : nullptr;
                            }});
    kit::LogCapture log;
    EXPECT_EQ(manager.addSoundGroup(record("fold_corner", 0, -1, 0)), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[Sound Manager] couldn't find sound: gone"});
    EXPECT_EQ(manager.getSoundGroup("fold_corner"), nullptr);
    EXPECT_EQ(manager.getLimit("fold_corner"), nullptr);
    EXPECT_EQ(manager.playSoundGroup("fold_corner"), nullptr);
}

TEST_F(SoundManagerTest, leastDelayRefusesASecondStartTooSoon) {
    addSounds("fold_start", 3);
    manager.addSoundGroup(record("fold_start", 0.2, 12, 0.3));
    EXPECT_TRUE(manager.playSoundGroup("fold_start"));
    advanceMs(100);
    EXPECT_FALSE(manager.playSoundGroup("fold_start"));
    // Now 250 ms after the first start, past the 200 ms delay. It is only 150 ms after the refused
    // attempt, so a refusal must not restart the delay.
    advanceMs(150);
    EXPECT_TRUE(manager.playSoundGroup("fold_start"));
}

TEST_F(SoundManagerTest, instanceLimitRefusesUntilASoundCompletes) {
    addSounds("fold_next", 3);
    // Starts come 25 ms apart against a delay of 20 ms, so the cap of 5 is what refuses the sixth.
    manager.addSoundGroup(record("fold_next", 0.02, 5, 0));
    int started = 0;
    for (int i = 0; i < 6; ++i) {
        if (manager.playSoundGroup("fold_next")) ++started;
        // Moves the clock without running the loop, so no completion is handled between starts.
        nowMs += 25;
    }
    EXPECT_EQ(started, 5);
    EXPECT_EQ(playing("fold_next"), 5);
    // Long past the least delay, yet all five still play.
    nowMs += 100;
    // Six steps of 25 ms plus 100 make 250 ms. A shorter tone would be over by now, and the
    // refusal below would no longer be about sounds still playing.
    ASSERT_LT(nowMs - 10'000, sounds["fold_next1"]->lengthMilliseconds()) << "the fixture tone is too short";
    EXPECT_FALSE(manager.playSoundGroup("fold_next"));
    letEverythingEnd();
    EXPECT_EQ(playing("fold_next"), 0);
    EXPECT_TRUE(manager.playSoundGroup("fold_next"));
}

TEST_F(SoundManagerTest, aStoppedSoundHandsItsPlaceBack) {
    addSounds("fold_next", 1);
    manager.addSoundGroup(record("fold_next", 0, 1, 0));
    auto instance = manager.playSoundGroup("fold_next");
    ASSERT_TRUE(instance);
    EXPECT_FALSE(manager.playSoundGroup("fold_next"));
    // The clock stands still in this test, so the place comes back through the stop and the
    // released instance, not through the tone reaching its end.
    instance->channel()->stop();
    instance.reset();
    EXPECT_EQ(playing("fold_next"), 0);
    EXPECT_TRUE(manager.playSoundGroup("fold_next"));
}

TEST_F(SoundManagerTest, withEffectsOffNothingPlaysOrCountsButThePickMovesOn) {
    addSounds("fold_start", 2);
    auto group = manager.addSoundGroup(record("fold_start", 0.2, 12, 0));
    GameState::instance().setEnabledSoundFX(false, false);
    // With two sounds and no repeats, the next pick has to differ from this one, which shows that
    // a pick was made although nothing played.
    const int before = group->lastPick();
    EXPECT_FALSE(manager.playSoundGroup("fold_start"));
    EXPECT_NE(group->lastPick(), before);
    EXPECT_EQ(SoundManager::playSoundFX(sounds["fold_start1"]), nullptr);
    EXPECT_EQ(playing("fold_start"), 0);
    EXPECT_EQ(kit::SoundMixer::instance().playingEffectCount(), 0);
    // A silent attempt does not delay the next one.
    GameState::instance().setEnabledSoundFX(true, false);
    EXPECT_TRUE(manager.playSoundGroup("fold_start"));
    // Plays a sound directly, without a group, so the volume passed in reaches the channel with no
    // variation taken off.
    auto channel = SoundManager::playSoundFX(sounds["fold_start1"], 0, 0, 0.55);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.55);
}

TEST_F(SoundManagerTest, neverPicksTheSameSoundTwiceInARowAndPicksEach) {
    addSounds("fold_next", 3);
    auto group = manager.addSoundGroup(record("fold_next", 0, -1, 0));
    std::set<std::shared_ptr<kit::Sound>> seen;
    std::shared_ptr<kit::Sound> last;
    for (int i = 0; i < 300; ++i) {
        auto sound = group->getRandomSound();
        // last starts as null, so the first round also proves that a pick was made.
        ASSERT_NE(sound, last);
        seen.insert(sound);
        last = sound;
    }
    EXPECT_EQ(seen.size(), 3u);

    // With two sounds the no-repeat rule leaves no choice after the first pick, so they alternate:
    // even rounds give the other sound, odd rounds the first one again.
    pelk::SoundGroup pair(7);
    pair.addSound(sounds["fold_next1"]);
    pair.addSound(sounds["fold_next2"]);
    const auto first = pair.getRandomSound();
    const auto second = first == sounds["fold_next1"] ? sounds["fold_next2"] : sounds["fold_next1"];
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pair.getRandomSound(), i % 2 == 0 ? second : first);
    // A lone sound has to repeat, and an empty group gives null.
    pelk::SoundGroup single(7);
    single.addSound(first);
    EXPECT_EQ(single.getRandomSound(), first);
    EXPECT_EQ(single.getRandomSound(), first);
    EXPECT_EQ(pelk::SoundGroup(7).getRandomSound(), nullptr);
}

TEST_F(SoundManagerTest, volumeVariationLowersAndCanDropAPlayAtLowVolume) {
    addSounds("fold_start", 3);
    // The variation takes up to 0.3 off the requested volume. From 1 that stays above 0.7, so none
    // of these plays is dropped; from 0.2, taking off 0.05 leaves 0.15, while taking off 0.25
    // leaves nothing to hear and the play is dropped.
    manager.addSoundGroup(record("fold_start", 0, -1, 0.3));
    for (int i = 0; i < 20; ++i) {
        auto instance = manager.playSoundGroup("fold_start", 1);
        ASSERT_TRUE(instance);
        EXPECT_GT(instance->volume(), 0.7);
        EXPECT_LE(instance->volume(), 1.0);
        EXPECT_DOUBLE_EQ(instance->channel()->volume(), instance->volume());
    }
    // Clears the twenty sounds started above, because the loop below expects a count of exactly 1
    // or 0 in each round.
    letEverythingEnd();
    int played = 0;
    for (int i = 0; i < 200; ++i) {
        if (auto instance = manager.playSoundGroup("fold_start", 0.2)) {
            ++played;
            EXPECT_GT(instance->volume(), 0);
            EXPECT_LE(instance->volume(), 0.2);
            EXPECT_EQ(playing("fold_start"), 1);
        } else {
            // A dropped play counts nothing.
            EXPECT_EQ(playing("fold_start"), 0);
        }
        letEverythingEnd();
    }
    // Both outcomes have to turn up within the 200 rounds.
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 200);
}

TEST_F(SoundManagerTest, findsItsSoundsInTheAssetManagerByDefault) {
    addSounds("fold_start", 2);
    auto assets = std::make_shared<pelk::VandrelAssetManager>();
    // The prefix match accepts letters after the prefix as well as digits. The third entry shares
    // a sound with the first but has another prefix, so the group counts 2.
    assets->addSound("fold_startB", sounds["fold_start1"]);
    assets->addSound("fold_starta", sounds["fold_start2"]);
    assets->addSound("fold_next1", sounds["fold_start1"]);
    const auto previous = pelk::Root::assets;
    pelk::Root::assets = assets;
    // No source is set here, so the manager falls back on Root::assets.
    SoundManager fresh(1);
    auto group = fresh.addSoundGroup(record("fold_start", 0, -1, 0));
    // Put back before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the shared pointer changed.
    pelk::Root::assets = previous;
    ASSERT_TRUE(group);
    EXPECT_EQ(group->count(), 2);

    SoundManager withoutAssets(1);
    // Finding no names differs from failing to find a named sound: the group is still built, but
    // empty, and playing it gives nothing.
    auto empty = withoutAssets.addSoundGroup(record("fold_start", 0, -1, 0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_FALSE(withoutAssets.playSoundGroup("fold_start"));
}

TEST_F(SoundManagerTest, playingAGroupThatWasNeverBuiltDoesNothing) {
    EXPECT_FALSE(manager.playSoundGroup("fold_start"));
    EXPECT_FALSE(manager.playSoundGroupLimit("fold_start", "fold_next"));
    EXPECT_EQ(manager.getSoundGroup("fold_start"), nullptr);
}

}  // namespace
