/*
 * Drives the puzzle view's fold-down on a hand-stepped clock and checks what is heard, shown and
 * called back at known times. The fixture puts solid-coloured art and separately identifiable
 * sounds into the shared assets, then builds a view with a model bound to its grid. A test starts
 * the fold, runs the clock to a chosen second and looks at the picture's children, the render
 * canvas or the list of noted moments. Times count from the last clock reset, so a reset has to
 * come before each new run. A fold-down uses up the view's grid, so tests that fold repeatedly
 * build a new view and bind the model again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/model/PuzzlePallettModel.h"
#include "game/view/AreaViewSupport.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/ScreenshotSupport.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "kit/display/Image.h"
#include "kit/render/RenderTexture.h"

namespace pelk::test {
namespace {

using kit::testing::isNear;

// These stand in for the real art. Each piece has a flat colour of its own, so a single pixel read
// from the canvas tells which piece was drawn there.
constexpr std::uint32_t SIDE_COLOUR = 0xFFB48C64;
constexpr std::uint32_t BRTL_COLOUR = 0xFFE6D2BE;
constexpr std::uint32_t BLTR_COLOUR = 0xFFBED2E6;
constexpr std::uint32_t PERFECT_COLOUR = 0xFFD2A014;
constexpr std::uint32_t OK_COLOUR = 0xFF3CA0D2;
constexpr std::uint32_t FAIL_COLOUR = 0xFFD23C3C;
constexpr std::uint32_t BACKDROP = 0xFF2A2622;
constexpr const char* SOUNDS[] = {"fold_edge1",   "fold_corner1",        "fold_corner2",   "fold_corner3",
                                  "fold_corner4", "fold_sticker",        "PELK_Reward_OK", "PELK_Reward_Fail",
                                  "PELK_Reward_Perfect"};

// A solid texture of exactly that many points, at half a pixel a point (every size here is even).
std::shared_ptr<kit::Texture> paper(int width, int height, std::uint32_t argb) {
    // Half the points in pixels at scale 0.5 gives back the requested size: 250 points become 125
    // pixels, and 125 / 0.5 is 250. An odd size would lose a point to the integer division.
    kit::Bitmap bitmap(width / 2, height / 2);
    fillRect(bitmap, 0, 0, width / 2, height / 2, argb);
    return kit::Texture::fromBitmap(bitmap, 0.5);
}

// One noted event: the seconds since the clock was reset, and either a sound's name or a label
// that a test's callback adds, such as "done".
struct Moment {
    double seconds;
    std::string what;
};

// The fold-down over the fixture grid on the mid phone screen: solid art of its own colours, one sound per name,
// the clock driven in small steps with every sound's start and the callback noted.
class FoldDownTest : public AreaViewTest {
protected:
    void SetUp() override {
        AreaViewTest::SetUp();
        Root::registerFonts();
        auto& assets = *Root::assets;
        assets.addTexture("paperDiamondSide", paper(192, 640, SIDE_COLOUR));
        assets.addTexture("paperDiamondBRTL", paper(320, 320, BRTL_COLOUR));
        assets.addTexture("paperDiamondBLTR", paper(320, 320, BLTR_COLOUR));
        assets.addTexture("roundStickers_perfectGold", paper(250, 250, PERFECT_COLOUR));
        assets.addTexture("roundStickers_ok", paper(250, 250, OK_COLOUR));
        assets.addTexture("roundStickers_fail", paper(250, 250, FAIL_COLOUR));
        // A failed assertion here leaves SetUp early, before the view and the model exist. The
        // test body is then skipped, but TearDown still runs.
        const auto tone = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
        ASSERT_TRUE(tone);
        for (const char* name : SOUNDS) {
            // The names share one recording but get a Sound object each, because noteSounds tells
            // them apart by object and not by content.
            sounds[name] = kit::Sound::fromBytes(*tone);
            assets.addSound(name, sounds[name]);
        }
        makeView();
        // The fixture grid has 160 cells, 16 by 10. Cells 0, 3, 6 and so on up to 159 take the
        // second colour, which makes 54 of them, so the baked picture is not one flat area.
        std::string colours(160, '1');
        for (int cell = 0; cell < 160; cell += 3) colours[static_cast<std::size_t>(cell)] = '2';
        model = makeModel(colours);
        view->gridView()->setModel(model);
    }
    void TearDown() override {
        // The model is null when SetUp stopped at its assertion.
        if (model) model->dispose();
        AreaViewTest::TearDown();
    }

    // Stopping the mixer matters as much as clearing the lists: with `seen` emptied, a channel
    // still playing from an earlier run would be noted as a new sound at time 0.
    void resetClock() {
        seen.clear();
        moments.clear();
        elapsed = 0;
        kit::SoundMixer::instance().stopAll();
    }
    // Starts the fold-down and notes its first moment.
    void start(pelk::Reward reward, int score, double speed) {
        // The reset has to precede the call, so that a sound begun inside foldDownGrid is noted at
        // 0 by the noteSounds below.
        resetClock();
        view->foldDownGrid([this] { moments.push_back({elapsed, "done"}); }, reward, score, speed);
        noteSounds();
    }
    // Runs the clock to `until` seconds after the start, in 5 ms steps.
    void runTo(double until) {
        // Adding 0.005 repeatedly does not land exactly on `until`; the tolerance avoids one more,
        // vanishingly small step. A time already reached runs nothing, so calls within a test have
        // to go forward.
        while (elapsed < until - 1e-9) {
            // The last step is cut short to end on `until`, which lets a test look at an exact
            // instant such as 0.275 / 2 = 0.1375.
            const double step = std::min(STEP, until - elapsed);
            // Callbacks during the step note its end.
            elapsed += step;
            advance(step);
            noteSounds();
        }
    }
    // Finds sounds by polling the mixer's playing channels after a step, so a start is dated to
    // the end of the step it fell in. A callback run in the same step is listed before the sound.
    void noteSounds() {
        for (const auto& channel : kit::SoundMixer::instance().playingEffects()) {
            // `seen` holds shared pointers, which keeps noted channels alive. A later channel
            // therefore cannot reuse the address of a finished one and be passed over as already
            // known.
            if (!seen.insert(channel).second) continue;
            for (const auto& [name, sound] : sounds) {
                if (sound == channel->sound()) moments.push_back({elapsed, name});
            }
        }
    }
    // Each moment noted within one step after its expected time, in this order.
    void expectMoments(const std::vector<Moment>& expected) {
        // Stops before the loop can index past the shorter list. As a fatal assertion in a helper
        // it leaves this method, not the calling test.
        ASSERT_EQ(moments.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(moments[i].what, expected[i].what) << i;
            // Example: a sound due at 0.6375 falls between the steps ending at 0.635 and 0.640, is
            // noted at 0.640 and passes, since the window runs from 0.6375 to 0.6425. The 1e-6
            // absorbs rounding in the summed steps.
            EXPECT_GE(moments[i].seconds, expected[i].seconds - 1e-6) << expected[i].what;
            EXPECT_LT(moments[i].seconds, expected[i].seconds + STEP + 1e-6) << expected[i].what;
        }
    }

    // Dereferences without a check, so a fold-down must have been started on the current view.
    const kit::Sprite& picture() const { return *view->foldDownPicture(); }
    // Keeps the order of the children, which is the drawing order: the four corners come first and
    // the result, once there is one, last. Children of other types are skipped.
    std::vector<std::shared_ptr<Sticker>> stickers() const {
        std::vector<std::shared_ptr<Sticker>> found;
        for (const auto& child : picture().children()) {
            if (auto sticker = std::dynamic_pointer_cast<Sticker>(child)) found.push_back(sticker);
        }
        return found;
    }
    // The view drawn on the screen's backdrop.
    kit::Bitmap screenPicture() {
        auto target = kit::RenderTexture::create(640, screen.height, true, 1);
        target->clear(BACKDROP, 1);
        target->draw(*stage);
        return target->readPixels();
    }

    // Both the clock's step and the tolerance of expectMoments; a larger value makes the timing
    // checks looser as well as faster.
    static constexpr double STEP = 0.005;
    std::map<std::string, std::shared_ptr<kit::Sound>> sounds;
    std::set<std::shared_ptr<kit::SoundChannel>> seen;
    std::vector<Moment> moments;
    double elapsed = 0;
};

TEST_F(FoldDownTest, soundsAndTheCallbackComeOnTheClockForEachRewardAtBothSpeeds) {
    struct Case {
        pelk::Reward reward;
        double speed;
        std::vector<Moment> expected;
    };
    // Each time is a part divided by the speed plus a fixed part. The fourth corner's sound is
    // 1.445 / speed + 0.2, giving 1.645 and 0.9225. The passing sound is 0.85 / speed + 1.1,
    // giving 1.95 and 1.525, which is why it moves behind the sticker's sound at speed 2. With a
    // result, "done" is 1.72 / speed + 0.9; without one it is 2.93 / speed.
    const std::vector<Case> cases = {
        {pelk::Reward::PERFECT, 1,
         {{0, "fold_edge1"}, {0.2, "PELK_Reward_Perfect"}, {0.85, "fold_corner1"}, {1.02, "fold_corner2"},
          {1.275, "fold_corner3"}, {1.645, "fold_corner4"}, {2.12, "fold_sticker"}, {2.62, "done"}}},
        {pelk::Reward::PASSED, 1,
         {{0, "fold_edge1"}, {0.85, "fold_corner1"}, {1.02, "fold_corner2"}, {1.275, "fold_corner3"},
          {1.645, "fold_corner4"}, {1.95, "PELK_Reward_OK"}, {2.12, "fold_sticker"}, {2.62, "done"}}},
        {pelk::Reward::NOT_PASSED, 1,
         {{0, "fold_edge1"}, {0.85, "fold_corner1"}, {1.02, "fold_corner2"}, {1.275, "fold_corner3"},
          {1.645, "fold_corner4"}, {1.95, "PELK_Reward_Fail"}, {2.12, "fold_sticker"}, {2.62, "done"}}},
        {pelk::Reward::NONE, 1,
         {{0, "fold_edge1"}, {0.85, "fold_corner1"}, {1.02, "fold_corner2"}, {1.275, "fold_corner3"},
          {1.645, "fold_corner4"}, {2.93, "done"}}},
        // At speed 2 the times written over the speed halve, the sounds' own lags and the sticker's peel do not.
        {pelk::Reward::PERFECT, 2,
         {{0, "fold_edge1"}, {0.2, "PELK_Reward_Perfect"}, {0.425, "fold_corner1"}, {0.51, "fold_corner2"},
          {0.6375, "fold_corner3"}, {0.9225, "fold_corner4"}, {1.26, "fold_sticker"}, {1.76, "done"}}},
        {pelk::Reward::PASSED, 2,
         {{0, "fold_edge1"}, {0.425, "fold_corner1"}, {0.51, "fold_corner2"}, {0.6375, "fold_corner3"},
          {0.9225, "fold_corner4"}, {1.26, "fold_sticker"}, {1.525, "PELK_Reward_OK"}, {1.76, "done"}}},
        {pelk::Reward::NONE, 2,
         {{0, "fold_edge1"}, {0.425, "fold_corner1"}, {0.51, "fold_corner2"}, {0.6375, "fold_corner3"},
          {0.9225, "fold_corner4"}, {1.465, "done"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(static_cast<int>(c.reward)) + " at speed " + std::to_string(c.speed));
        makeView();
        view->gridView()->setModel(model);
        start(c.reward, 12, c.speed);
        // Runs well past the latest expected moment, 2.93, so a sound or callback that came too
        // late or twice would show up as a wrong count.
        runTo(5);
        expectMoments(c.expected);
    }
}

TEST_F(FoldDownTest, withSoundEffectsOffTheTimingStaysAndNothingSounds) {
    GameState::instance().setEnabledSoundFX(false, false);
    start(pelk::Reward::PERFECT, 4, 1);
    runTo(5);
    // "done" comes at the same 2.62 as with sound, so the sequence does not wait on the sounds.
    expectMoments({{2.62, "done"}});
}

TEST_F(FoldDownTest, phasesFoldTheEndsThenTheCornersThenPeelTheResultAtBothSpeeds) {
    for (const double speed : {1.0, 2.0}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        makeView();
        view->gridView()->setModel(model);
        // Held here so its parent can still be examined after the view has let go of the grid.
        const auto grid = view->gridView();
        start(pelk::Reward::PERFECT, 7, speed);

        // The grid is baked and gone; the picture stands where it stood, one canvas cell per grid cell.
        EXPECT_FALSE(view->gridView());
        EXPECT_EQ(grid->parent(), nullptr);
        EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->foldDownPicture());
        // With a quarter turn to the left, canvas x runs up the screen and canvas y runs to the
        // right. The 1024 long side at scale 530 / 640 is 848 points, so a picture standing at y
        // 848 reaches up to 0.
        EXPECT_DOUBLE_EQ(picture().y(), 848);
        EXPECT_NEAR(picture().rotation(), -std::numbers::pi / 2, 1e-12);
        EXPECT_DOUBLE_EQ(picture().scaleX(), 530.0 / 640);
        ASSERT_EQ(picture().numChildren(), 3);
        const auto nearFlap = picture().getChildAt(1);
        const auto farFlap = picture().getChildAt(2);
        struct Ends {
            double at;
            double clipX;
            double nearX;
            double farX;
        };
        // Folding moves the clip edge in by up to 192 at both ends while the flap travels twice as
        // far, as a mirrored sheet does. With the clip at c, the near flap is at 2c - 192 and the
        // far one at 1024 - 2c: for c = 96 that is 0 and 832. The whole move takes 0.55 / speed.
        for (const Ends& e : {Ends{0, 0, -192, 1024}, Ends{0.275, 96, 0, 832}, Ends{0.55, 192, 192, 640}}) {
            runTo(e.at / speed);
            ASSERT_TRUE(picture().clipRect());
            EXPECT_NEAR(picture().clipRect()->x, e.clipX, 1e-9) << e.at;
            EXPECT_NEAR(picture().clipRect()->width, 1024 - 2 * e.clipX, 1e-9) << e.at;
            EXPECT_NEAR(nearFlap->x(), e.nearX, 1e-9) << e.at;
            EXPECT_NEAR(farFlap->x(), e.farX, 1e-9) << e.at;
        }

        // The corners: the folded ends are in the canvas now, and four stickers of it lie flat but for a lift.
        runTo(0.85 / speed + STEP);
        EXPECT_FALSE(picture().clipRect());
        auto corners = stickers();
        ASSERT_EQ(corners.size(), 4u);
        // Four children and four stickers: the picture now consists of the corners alone, and the
        // flaps are no longer its children.
        EXPECT_EQ(picture().numChildren(), 4);
        const auto canvas = Root::renderCanvas->readPixels();
        // The folded ends cover canvas x 192 to 384 and 640 to 832. The samples at 288 and 736 are
        // the middles of those strips, halfway down the canvas.
        EXPECT_TRUE(isNear(canvas.pixelAt(288, 320), SIDE_COLOUR)) << "near end folded in";
        EXPECT_TRUE(isNear(canvas.pixelAt(736, 320), SIDE_COLOUR)) << "far end folded in";
        // A corner's place in the canvas and the direction of its fold. The four 320 squares fill
        // x 192 to 832, and each folds towards the shared centre at (512, 320): the one at (512,
        // 0) goes left and down, hence -1, 1.
        struct Corner {
            double x;
            double y;
            double towardX;
            double towardY;
        };
        // Drawing order: top left, bottom right, top right, bottom left on screen.
        const Corner expected[] = {{512, 0, -1, 1}, {192, 320, 1, -1}, {512, 320, -1, -1}, {192, 0, 1, 1}};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(corners[i]->x(), expected[i].x);
            EXPECT_DOUBLE_EQ(corners[i]->y(), expected[i].y);
            EXPECT_DOUBLE_EQ(corners[i]->width(), 320);
        }
        // The top right starts 0.17 / speed after the top left; each folds to 160.1 off over 0.7 / speed.
        EXPECT_DOUBLE_EQ(corners[2]->animationNode->x(), -4);
        runTo((0.85 + 0.17) / speed + 2 * STEP);
        EXPECT_LT(corners[2]->animationNode->x(), -4);
        // The bottom left is the last to start, at (0.85 + 0.595) / speed, so it still shows its
        // resting lift of 4 while the top right is already moving.
        EXPECT_DOUBLE_EQ(corners[3]->animationNode->y(), 4);
        // The result, composed in the canvas's far corner and cut from there, stands upright at the centre.
        runTo(1.72 / speed + STEP);
        // The result arrives while the last corner is still folding: at speed 1 that corner ends
        // at 2.145, well after 1.72. It is therefore added above unfinished corners.
        ASSERT_EQ(stickers().size(), 5u);
        const auto result = stickers().back();
        EXPECT_EQ(picture().getChildAt(picture().numChildren() - 1), result);
        // The turn of a quarter to the right cancels the picture's own and swings the 250 square
        // to the left of its origin. From x 637 it covers 387 to 637, and from y 195 it covers 195
        // to 445, which centres it on (512, 320).
        EXPECT_DOUBLE_EQ(result->x(), (1024 + 250) / 2.0);
        EXPECT_DOUBLE_EQ(result->y(), (640 - 250) / 2.0);
        EXPECT_NEAR(result->rotation(), std::numbers::pi / 2, 1e-12);
        const auto composed = Root::renderCanvas->readPixels();
        // The result occupies canvas x 774 to 1023 and y 0 to 249. This sample is inside it; the
        // next two are 5 points beyond its left and lower edges, where the canvas must be fully
        // transparent.
        EXPECT_TRUE(isNear(composed.pixelAt(1024 - 240, 10), PERFECT_COLOUR));
        EXPECT_EQ(composed.pixelAt(1024 - 255, 100), 0u) << "the margin is erased";
        EXPECT_EQ(composed.pixelAt(1024 - 100, 255), 0u) << "the margin is erased";
        // The clock is already up to one step into the peel, so the start position is checked
        // loosely.
        EXPECT_NEAR(result->animationNode->x(), -450, 0.1);
        EXPECT_NEAR(result->animationNode->y(), -450, 0.1);
        // The last corner starts 0.595 / speed after the first and takes 0.7 / speed, so by now
        // all four are at rest.
        runTo((0.85 + 0.595 + 0.7) / speed + STEP);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i]->animationNode->x(), 160.1 * expected[i].towardX, 1e-9) << i;
            EXPECT_NEAR(corners[i]->animationNode->y(), 160.1 * expected[i].towardY, 1e-9) << i;
        }

        // The peel lasts one second at either speed, so that part is not divided. At speed 1
        // "done" comes at 2.62, slightly before the sticker settles at 2.72.
        runTo(1.72 / speed + 1.0 + STEP);
        EXPECT_DOUBLE_EQ(result->animationNode->x(), -50);
        EXPECT_DOUBLE_EQ(result->animationNode->y(), -50);
        EXPECT_EQ(moments.back().what, "done");
        EXPECT_EQ(std::count_if(moments.begin(), moments.end(), [](const Moment& m) { return m.what == "done"; }), 1);
    }
}

TEST_F(FoldDownTest, anUprightGridFoldsWhereItStandsWithAnUprightResult) {
    // The layout is replaced before makeView so that the new view is built from it.
    Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(R"(<LayoutData name="PuzzleSession">
        <item name="grid" x="188" y="0" scaleX="96.5" scaleY="96.5" rotation="0"/></LayoutData>)"));
    makeView();
    view->gridView()->setModel(model);
    start(pelk::Reward::PASSED, 3, 1);
    EXPECT_DOUBLE_EQ(picture().x(), 188);
    EXPECT_DOUBLE_EQ(picture().y(), 0);
    EXPECT_DOUBLE_EQ(picture().rotation(), 0);
    // The layout's scale is the size of a cell on screen, and a canvas cell is 64 wide, so the
    // picture's scale is the quotient of the two.
    EXPECT_DOUBLE_EQ(picture().scaleX(), 96.5 / 64);
    runTo(1.72 + STEP);
    const auto result = stickers().back();
    // Without a turn the square extends to the right of its origin, so the centring offset is
    // (1024 - 250) / 2 = 387, where the turned picture needs 637.
    EXPECT_DOUBLE_EQ(result->x(), (1024 - 250) / 2.0);
    EXPECT_DOUBLE_EQ(result->y(), (640 - 250) / 2.0);
    EXPECT_DOUBLE_EQ(result->rotation(), 0);
}

TEST_F(FoldDownTest, noResultForOtherRewardsAndTheMoveCountOnTheSticker) {
    // Reward 0: the four corners and no fifth sticker, the canvas corner untouched.
    start(pelk::Reward::NONE, 3, 1);
    runTo(3);
    // By 3 seconds the run without a result has finished, at 2.93, so a fifth sticker would have
    // appeared.
    EXPECT_EQ(stickers().size(), 4u);
    EXPECT_NE(Root::renderCanvas->readPixels().pixelAt(1024 - 100, 100), 0u);

    // The count is drawn over the image in the heavy face, in its box right of the middle, however long.
    struct Case {
        pelk::Reward reward;
        std::uint32_t colour;
        int score;
    };
    // One, two and four digits, to show that longer counts stay within the same box.
    for (const Case& c : {Case{pelk::Reward::PERFECT, PERFECT_COLOUR, 8}, Case{pelk::Reward::PASSED, OK_COLOUR, 88},
                        Case{pelk::Reward::NOT_PASSED, FAIL_COLOUR, 1234}}) {
        SCOPED_TRACE(static_cast<int>(c.reward));
        makeView();
        view->gridView()->setModel(model);
        start(c.reward, c.score, 1);
        runTo(1.72 + STEP);
        const auto canvas = Root::renderCanvas->readPixels();
        int countPixels = 0;
        for (int y = 0; y < 250; ++y) {
            for (int x = 1024 - 250; x < 1024; ++x) {
                // The sticker art is one flat colour, so a pixel clearly away from it belongs to
                // the number. The box covers canvas x 898 to 1017.
                const bool isCount = !isNear(canvas.pixelAt(x, y), c.colour, 24);
                if (!isCount) continue;
                ++countPixels;
                EXPECT_GE(x, 1024 - 250 + 124) << "left of the count's box";
                EXPECT_LT(x, 1024 - 250 + 124 + 120) << "right of the count's box";
            }
        }
        // Without this a missing number would pass, since the box checks run for number pixels
        // alone.
        EXPECT_GT(countPixels, 300);
    }
}

// Compares three ways out: a full fold-down, one that also discards, and leaving with no
// fold-down. In each the grid must go at once, while the palette and the bar wait for their own
// start times.
TEST_F(FoldDownTest, leavingAndCompletingMoveThePaletteAndTheBarOnTheirOwnClocks) {
    auto pallett = std::make_shared<PuzzlePallettModel>();
    pallett->theme = "theme1";
    struct Case {
        const char* what;
        bool isDiscard;
        bool shouldDiscard;
        // Start times of the palette's drop and the bar's slide, in seconds after the call,
        // followed by the slide's length.
        double paletteAt;
        double barAt;
        double barSeconds;
    };
    for (const Case& c : {Case{"complete", false, false, 2.8, 3, 1}, Case{"complete, discarding", false, true, 2, 2, 1},
                          Case{"leave", true, false, 0, 0, 0.75}}) {
        SCOPED_TRACE(c.what);
        makeView();
        view->gridView()->setModel(model);
        view->pallettView()->setModel(pallett);
        view->swapToTargetPrize(pelk::Prize::GOLD, 5);
        view->animIn();
        // Three seconds of frames let the entrance finish, so the places recorded next are resting
        // places and later changes come from the exit.
        for (int frame = 0; frame < 180; ++frame) advance(1.0 / 60);
        const double place = view->menuSprite()->y();
        ASSERT_EQ(view->pallettView()->slots().size(), 4u);
        const auto slot = view->pallettView()->slots().front();
        ASSERT_DOUBLE_EQ(slot->y(), 0);

        resetClock();
        if (c.isDiscard) {
            view->animOutDiscard();
        } else {
            view->animOutComplete([this] { moments.push_back({elapsed, "done"}); }, pelk::Reward::PERFECT, 4, 1,
                                  c.shouldDiscard);
        }
        EXPECT_FALSE(view->gridView());
        // When leaving, the palette starts at 0 and there is no waiting time to check.
        if (c.paletteAt > 0) {
            runTo(c.paletteAt - STEP);
            EXPECT_DOUBLE_EQ(slot->y(), 0) << "the palette waits";
            EXPECT_DOUBLE_EQ(view->menuSprite()->y(), place) << "the bar waits";
        }
        runTo(c.paletteAt + 2 * STEP);
        EXPECT_GT(slot->y(), 0) << "the palette drops";
        // In the plain completion the bar follows the palette by 0.2 seconds; in the other two
        // cases they start together.
        if (c.barAt > c.paletteAt) {
            runTo(c.barAt - STEP);
            EXPECT_DOUBLE_EQ(view->menuSprite()->y(), place) << "the bar waits";
        }
        runTo(c.barAt + c.barSeconds / 2);
        EXPECT_GT(view->menuSprite()->y(), place);
        // The bar stays visible during its slide and is hidden at the end, which the pair of
        // checks below confirms.
        EXPECT_TRUE(view->menuSprite()->visible());
        runTo(c.barAt + c.barSeconds + STEP);
        EXPECT_DOUBLE_EQ(view->menuSprite()->y(), place + PuzzleAreaView::MENU_SLIDE);
        EXPECT_FALSE(view->menuSprite()->visible());
        runTo(6);
        const auto done = std::count_if(moments.begin(), moments.end(), [](const Moment& m) { return m.what == "done"; });
        // The discard exit takes no callback. The moments are counted by label because the fold's
        // sounds are in the same list.
        EXPECT_EQ(done, c.isDiscard ? 0 : 1);
        if (done == 1) {
            // The callback comes before the palette starts to drop.
            const auto at = std::find_if(moments.begin(), moments.end(), [](const Moment& m) { return m.what == "done"; });
            EXPECT_NEAR(at->seconds, 2.62, STEP + 1e-6);
            // When discarding, the palette drops at 2, ahead of the callback at 2.62, so the order
            // is checked for the plain completion alone, where the drop is at 2.8.
            if (!c.shouldDiscard) {
                EXPECT_LT(at->seconds, c.paletteAt);
            }
        }
    }
}

TEST_F(FoldDownTest, secondFoldDownIsIgnoredAndADisposedViewNeverCallsBack) {
    start(pelk::Reward::PERFECT, 5, 1);
    view->foldDownGrid([this] { moments.push_back({elapsed, "second"}); }, pelk::Reward::PERFECT, 5, 1);
    runTo(4);
    // Seven sounds and one "done", as in a single run: the second call adds neither sounds nor its
    // own callback.
    ASSERT_EQ(moments.size(), 8u);
    EXPECT_EQ(moments.back().what, "done");

    // Disposed mid-fold and then destroyed with its calls pending.
    for (const double stopAt : {0.3, 1.0, 2.0}) {
        // The three stops fall in different phases: 0.3 while the ends fold, 1.0 among the corners
        // and 2.0 after the result has been added.
        SCOPED_TRACE(stopAt);
        makeView();
        view->gridView()->setModel(model);
        start(pelk::Reward::PASSED, 5, 1);
        runTo(stopAt);
        view->dispose();
        runTo(4);
        EXPECT_TRUE(std::none_of(moments.begin(), moments.end(), [](const Moment& m) { return m.what == "done"; }));
    }
    makeView();
    view->gridView()->setModel(model);
    start(pelk::Reward::NOT_PASSED, 5, 1);
    runTo(1.0);
    // Here the view is not disposed first. Leaving the stage and dropping the fixture's pointer
    // releases it while calls are still due, and running on shows that none reaches the callback.
    view->removeFromParent();
    view.reset();
    runTo(4);
    EXPECT_TRUE(std::none_of(moments.begin(), moments.end(), [](const Moment& m) { return m.what == "done"; }));
}

// The fixture's fold-down at its three stages, against pictures kept under tests/fixtures/view; set
// PELK_UPDATE_GOLDEN=1 to rewrite them after an intended change.
TEST_F(FoldDownTest, picturesOfTheEndsTheCornersAndTheResultMatchTheirReferences) {
    struct Shot {
        const char* name;
        double at;
    };
    start(pelk::Reward::PERFECT, 7, 1);
    // 0.3 is about halfway through the ends' 0.55 seconds, 1.3 has the corners under way, and 3.0
    // is after the sticker settles at 2.72.
    for (const Shot& shot : {Shot{"ends", 0.3}, Shot{"corners", 1.3}, Shot{"result", 3.0}}) {
        SCOPED_TRACE(shot.name);
        runTo(shot.at);
        const std::string name = std::string("fold_down_") + shot.name;
        const kit::Bitmap pixels = screenPicture();
        EXPECT_TRUE(pixels.savePng(screenshotPath(name).string()));
        const auto reference = std::filesystem::path(PELK_FIXTURES_DIR) / "view" / (name + ".png");
        // With the variable set, the picture is compared with the file just written from it, so
        // such a run says nothing about whether the drawing changed.
        if (std::getenv("PELK_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(reference.parent_path());
            ASSERT_TRUE(pixels.savePng(reference.string()));
        }
        // A missing reference fails the test instead of being created. The comparison then lets
        // one pixel in 500 count as different, which for a 640 by 960 picture is 1228.
        const auto expected = kit::Bitmap::load(reference.string());
        ASSERT_TRUE(expected) << reference;
        // Text and the folds' anti-aliased edges may shift by a shade from one driver to another.
        EXPECT_LE(pixels.countDifferentPixels(*expected, 8), pixels.width() * pixels.height() / 500);
    }
}

TEST_F(FoldDownTest, callbackMayDisposeTheView) {
    // Calls the view directly instead of through start, because this callback has to destroy the
    // view.
    view->foldDownGrid(
        [this] {
            // The pointer is cleared last, since the two calls before it go through it. The lambda
            // captures the fixture and not the view, so noting the moment afterwards is still
            // valid.
            view->removeFromParent();
            view->dispose();
            view.reset();
            moments.push_back({elapsed, "done"});
        },
        pelk::Reward::PERFECT, 5, 1);
    runTo(4);
    EXPECT_EQ(std::count_if(moments.begin(), moments.end(), [](const Moment& m) { return m.what == "done"; }), 1);
    // Together with the count this shows that the callback ran to its end once and that the clock
    // could go on to 4 seconds without the view.
    EXPECT_FALSE(view);
}

}  // namespace
}  // namespace pelk::test
