/*
 * Checks a frame clip that can run either way by looking at which texture it shows after exact
 * amounts of time. The clips do not loop, so an advance longer than the clip leaves it on an end
 * frame. Time reaches a clip either through its own advanceTime or through a kit::Juggler that
 * holds it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/view/ReversibleClip.h"
#include "kit/anim/Juggler.h"
#include "kit/render/Texture.h"

namespace {

using pelk::ReversibleClip;
using Textures = std::vector<std::shared_ptr<kit::Texture>>;

// Frames that are told apart by identity; no GL is needed for that.
Textures frames(int count) {
    Textures textures;
    for (int i = 0; i < count; ++i) textures.push_back(kit::Texture::empty(4, 4));
    return textures;
}

// At ten frames a second each frame lasts 0.1 s, so the four-frame clips run for 0.4 s.
std::shared_ptr<ReversibleClip> stoppedClip(const Textures& textures) {
    auto clip = std::make_shared<ReversibleClip>(textures, 10);
    clip->setLoop(false);
    clip->stop();
    return clip;
}

TEST(ReversibleClip, turnsRoundWhereItStandsAndRunsBackToItsFirstFrame) {
    const auto textures = frames(4);
    auto clip = stoppedClip(textures);
    EXPECT_TRUE(clip->isFowards());
    clip->play();
    clip->advanceTime(0.25);
    ASSERT_EQ(clip->texture(), textures[2]);

    clip->playBackwards();
    EXPECT_FALSE(clip->isFowards());
    // Turning round shows the same picture; a quarter second back lands a frame earlier.
    EXPECT_EQ(clip->texture(), textures[2]);
    // The position is mirrored in the clip's length: 0.4 - 0.25 = 0.15 s into the backward run.
    // Another 0.1 s makes 0.25 s, the third frame counted from the end, which is textures[1].
    EXPECT_NEAR(clip->currentTime(), 0.15, 1e-9);
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->texture(), textures[1]);
    clip->advanceTime(1);
    EXPECT_EQ(clip->texture(), textures[0]);
    EXPECT_TRUE(clip->isComplete());

    // Forwards again from the first frame, to the last.
    clip->play();
    EXPECT_TRUE(clip->isFowards());
    clip->advanceTime(1);
    EXPECT_EQ(clip->texture(), textures[3]);
}

TEST(ReversibleClip, aFinishedDirectionAskedAgainStaysWhereItIs) {
    const auto textures = frames(4);
    struct Case {
        const char* label;
        bool foldFirst;
        bool playForwards;
        int expectedFrame;
    };
    const Case cases[] = {
        {"folded corner asked to fold", true, true, 3},
        {"unfolded corner asked to unfold", false, false, 0},
        {"folded corner asked to unfold", true, false, 0},
        {"unfolded corner asked to fold", false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto clip = stoppedClip(textures);
        if (c.foldFirst) {
            clip->play();
            clip->advanceTime(1);
        }
        // The second call must change nothing; a call that merely flipped the direction would end
        // on the opposite frame.
        for (int twice = 0; twice < 2; ++twice) {
            if (c.playForwards) {
                clip->play();
            } else {
                clip->playBackwards();
            }
        }
        EXPECT_EQ(clip->isFowards(), c.playForwards);
        clip->advanceTime(1);
        EXPECT_EQ(clip->texture(), textures[c.expectedFrame]);
    }
}

TEST(ReversibleClip, runsOnTheJugglerAtTwelveFramesASecondUnlessGiven) {
    const auto textures = frames(3);
    auto clip = std::make_shared<ReversibleClip>(textures);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 3.0 / 12);
    clip->setLoop(false);
    clip->stop();
    kit::Juggler juggler;
    juggler.add(clip);
    clip->playBackwards();
    juggler.advanceTime(1);
    EXPECT_EQ(clip->texture(), textures[0]);
    clip->play();
    // A frame lasts 1/12 s, about 0.083 s, so 0.1 s falls within the second one.
    juggler.advanceTime(0.1);
    EXPECT_EQ(clip->texture(), textures[1]);
}

}  // namespace
