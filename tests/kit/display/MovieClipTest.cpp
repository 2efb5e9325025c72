/*
 * Checks how a movie clip turns elapsed time into a current frame, either on a juggler or stepped
 * directly. Each frame has its own duration, starting from the frame rate, and its texture shows
 * while it is current. Further tests cover completion and looping, editing the frames during play,
 * and frame actions that change or drop the clip in the middle of a step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/display/MovieClip.h"

namespace {

using kit::MovieClip;

// Textures without a GL context still carry their size, which is all a clip needs here.
std::vector<std::shared_ptr<kit::Texture>> frames(int count) {
    std::vector<std::shared_ptr<kit::Texture>> textures;
    for (int i = 0; i < count; ++i) textures.push_back(kit::Texture::empty(10 + i, 10));
    return textures;
}

TEST(MovieClip, playsFramesForTheirDurationsOnTheJuggler) {
    const auto textures = frames(3);
    auto clip = std::make_shared<MovieClip>(textures, 10);
    // The frames now end at 0.1, 0.4 and 0.5. The steps below reach 0.05, 0.15 and 0.45, one
    // inside each frame.
    clip->setFrameDuration(1, 0.3);
    kit::Juggler juggler;
    juggler.add(clip);
    juggler.advanceTime(0.05);
    EXPECT_EQ(clip->currentFrame(), 0);
    juggler.advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), textures[1]);
    juggler.advanceTime(0.3);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.5);
}

TEST(MovieClip, completesOnceWithoutLoopAndEveryRoundWithIt) {
    auto clip = std::make_shared<MovieClip>(frames(2), 10);
    int completions = 0;
    auto listener = kit::Listener::fromFunction([&](kit::Event&) { ++completions; });
    clip->addEventListener(kit::Event::COMPLETE, listener);
    clip->setLoop(false);
    clip->advanceTime(0.15);
    EXPECT_EQ(completions, 0);
    // 0.25 passes the total of 0.2, so the clip completes and stops itself. Later steps must not
    // report completion again.
    clip->advanceTime(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(clip->isComplete());
    EXPECT_FALSE(clip->isPlaying());
    clip->advanceTime(1);
    EXPECT_EQ(completions, 1);

    // Rewinding the finished clip sets it going again without a call to play. A step of 0.25 wraps
    // once past 0.2 and leaves 0.05 on the first frame.
    clip->setLoop(true);
    clip->setCurrentFrame(0);
    clip->advanceTime(0.25);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_NEAR(clip->currentTime(), 0.05, 1e-9);
}

TEST(MovieClip, framesChangeWhileItPlays) {
    const auto textures = frames(3);
    auto clip = std::make_shared<MovieClip>(textures, 10);
    clip->advanceTime(0.12);
    ASSERT_EQ(clip->currentFrame(), 1);
    // Reversing mirrors the time as well: 0.3 - 0.12 = 0.18. The middle frame stays in the middle,
    // so the picture does not jump.
    clip->reverseFrames();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_NEAR(clip->currentTime(), 0.18, 1e-9);
    EXPECT_EQ(clip->texture(), textures[1]);
    EXPECT_EQ(clip->getFrameTexture(0), textures[2]);
    // Playing on runs back towards the old first frame.
    clip->advanceTime(0.05);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->texture(), textures[0]);
    clip->setCurrentTime(0.25);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->texture(), textures[0]);
    clip->addFrameAt(0, textures[1], 0.5);
    EXPECT_EQ(clip->numFrames(), 4);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.8);
    clip->removeFrameAt(3);
    EXPECT_EQ(clip->numFrames(), 3);
    // After a removal the current index must still point at one of the three frames left.
    EXPECT_LE(clip->currentFrame(), 2);
    clip->setFps(20);
    EXPECT_DOUBLE_EQ(clip->getFrameDuration(1), 0.05);
}

TEST(MovieClip, aFrameActionMayStopAndDropTheClip) {
    auto clip = std::make_shared<MovieClip>(frames(4), 10);
    std::weak_ptr<MovieClip> weak = clip;
    int runs = 0;
    // The action refers to the pointer without owning the clip. Holding a copy would make the clip
    // own itself through its action, and it could not expire.
    clip->setFrameAction(2, [&] {
        ++runs;
        clip->pause();
        clip.reset();
    });
    kit::Juggler juggler;
    juggler.add(clip);
    juggler.advanceTime(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(weak.expired());
    juggler.advanceTime(1);
}

TEST(MovieClip, aLongStepLandsWhereShortStepsDoAndSurvivesAnActionThatDropsFrames) {
    // Durations and steps of whole binary fractions, so that both sum exactly.
    auto stepped = std::make_shared<MovieClip>(frames(400), 64);
    auto jumped = std::make_shared<MovieClip>(frames(400), 64);
    for (auto* clip : {stepped.get(), jumped.get()}) {
        clip->setLoop(false);
        clip->setFrameDuration(7, 0.5);
    }
    for (int i = 0; i < 11; ++i) stepped->advanceTime(0.25);
    jumped->advanceTime(2.75);
    EXPECT_GT(jumped->currentFrame(), 100);
    EXPECT_EQ(jumped->currentFrame(), stepped->currentFrame());
    EXPECT_NEAR(jumped->currentTime(), stepped->currentTime(), 1e-9);

    // An action half way through a long step cuts the clip short: the step ends on the new last frame.
    auto cut = std::make_shared<MovieClip>(frames(50), 10);
    cut->setLoop(false);
    cut->setFrameAction(10, [&cut] {
        while (cut->numFrames() > 12) cut->removeFrameAt(cut->numFrames() - 1);
    });
    int completions = 0;
    auto listener = kit::Listener::fromFunction([&](kit::Event&) { ++completions; });
    cut->addEventListener(kit::Event::COMPLETE, listener);
    // The step far exceeds the five seconds of the clip. The action on frame 10 leaves 12 frames,
    // so play must end on index 11 and complete once, without reaching for removed frames.
    cut->advanceTime(100);
    EXPECT_EQ(cut->currentFrame(), 11);
    EXPECT_EQ(completions, 1);
}

TEST(MovieClip, stoppingRewindsAndStepsByHandShowTheFrame) {
    auto clip = std::make_shared<MovieClip>(frames(5), 10);
    int entered = -1;
    // Setting a frame by hand runs its action too, and by then the clip already reports the new
    // frame.
    clip->setFrameAction(3, [&] { entered = clip->currentFrame(); });
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    clip->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->setCurrentFrame(3);
    EXPECT_EQ(entered, 3);
    // An index past the end is clamped to the last frame, 4.
    clip->setCurrentFrame(99);
    EXPECT_EQ(clip->currentFrame(), 4);
}

}  // namespace
