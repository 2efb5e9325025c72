#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ShippedSceneSupport.h"
#include "game/data/LayoutData.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"
#include "kit/render/RenderTexture.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"
#include "kit/text/TextField.h"

namespace pelk::test {
namespace {

constexpr const char* TUTORIAL = "SAL1_TwoSides";
enum { BOX1, ARROW1, FILL_BOX, FILL_ARROW, SCORE_BOX, SCORE_ARROW };

// The first puzzle opened as from its place, with the tutorial.
class GameTutorial : public ShippedPuzzleScene {
protected:
    void openTutorial() {
        open(TUTORIAL, true, 0);
        startedAt = kit::Juggler::instance().elapsedTime();
    }
    double sinceStart() const { return kit::Juggler::instance().elapsedTime() - startedAt; }
    void playTo(double secondsSinceStart) { play(secondsSinceStart - sinceStart()); }
    std::shared_ptr<Sticker> sticker(int which) const { return scene->tutorialStickers()[static_cast<std::size_t>(which)]; }
    bool isShown(int which) const {
        const auto found = sticker(which);
        return found && found->visible() && found->parent() == scene.get();
    }
    kit::Rectangle boundsOf(int which) const { return sticker(which)->getBounds(scene.get()); }
    int moves() const { return scene->gridController()->getTurns(); }
    // As the palette view reports a touch on a slot, for moments when its slots are still rising in.
    void pressPalette(int colour) {
        PuzzlePallettVCEvent press(PuzzlePallettVCEvent::PRESS_PALLETT);
        press.colour = colour;
        scene->puzzleView()->pallettView()->dispatchEvent(press);
    }
    void screenshotStep(const std::string& step, const ShippedScreen& screen) {
        screenshot("tutorial-" + step + "-" + std::string(screen.name));
    }

    double startedAt = 0;
};

TEST_F(GameTutorial, theFirstPuzzleTeachesWithThreeStickersInTurn) {
    for (const ShippedScreen* screen : {&MID, &TALL}) {
        SCOPED_TRACE(screen->name);
        useScreen(*screen);
        openTutorial();
        const auto& palette = *scene->paletteModel();
        EXPECT_EQ(palette.currentColour, 0);
        EXPECT_TRUE(palette.isTutorial);

        // Step 1: the box at 1.5 s, the arrow at 1.8 s.
        for (int which : {BOX1, ARROW1}) ASSERT_TRUE(sticker(which)) << which;
        playTo(1.45);
        EXPECT_FALSE(isShown(BOX1));
        playTo(1.6);
        EXPECT_TRUE(isShown(BOX1));
        EXPECT_FALSE(isShown(ARROW1));
        playTo(1.9);
        EXPECT_TRUE(isShown(ARROW1));
        playTo(2.6);
        for (int which : {BOX1, ARROW1}) {
            EXPECT_EQ(sticker(which)->animationNode->x(), 0);
            EXPECT_EQ(sticker(which)->animationNode->y(), 0);
            EXPECT_EQ(sticker(which)->alpha(), Game::TUTORIAL_ALPHA);
        }
        // The arrow points at colour 1's slot, the box beside it.
        const auto& strip = *scene->puzzleView()->pallettView();
        const kit::Point point =
            strip.getTransformationMatrix(scene.get()).transformPoint({strip.getColourXCoord(1), 0});
        const kit::Rectangle arrow = boundsOf(ARROW1);
        const kit::Rectangle box = boundsOf(BOX1);
        if (screen == &TALL) {
            // Stood on end just above the point, the box directly above it, their left edges aligned.
            EXPECT_NEAR(sticker(ARROW1)->rotation(), std::numbers::pi / 2, 1e-9);
            EXPECT_NEAR(arrow.x + arrow.width / 2, point.x, 1e-6);
            EXPECT_NEAR(arrow.bottom(), point.y, 1e-6);
            EXPECT_NEAR(box.bottom(), arrow.y, 1e-6);
            EXPECT_NEAR(box.x, arrow.x, 1e-6);
        } else {
            // Unturned, 70 % of its width left of the point, its top edge level with it; the box to its left.
            EXPECT_EQ(sticker(ARROW1)->rotation(), 0);
            EXPECT_NEAR(arrow.x, point.x - 0.7 * arrow.width, 1e-6);
            EXPECT_NEAR(arrow.y, point.y, 1e-6);
            EXPECT_NEAR(box.right(), arrow.x, 1e-6);
            EXPECT_NEAR(box.y + box.height / 2, arrow.y + arrow.height / 2, 1e-6);
        }
        screenshotStep("1", *screen);

        // The palette is locked to colour 1; with no colour picked the grid takes no move, and the hint button
        // does nothing.
        tapColour(2);
        EXPECT_EQ(palette.currentColour, 0);
        tapCell(12, 8);
        EXPECT_EQ(moves(), 0);
        tapOn(*scene->puzzleView()->hintButton());
        play(0.4);
        EXPECT_FALSE(scene->currentHintPopup());
        EXPECT_TRUE(sticker(BOX1));

        // Step 2 on the pick of colour 1: step 1 goes; the fill stickers at once, the target count's after 1 s.
        tapColour(1);
        EXPECT_EQ(palette.currentColour, 1);
        const double pickedAt = sinceStart();
        EXPECT_FALSE(sticker(BOX1));
        EXPECT_FALSE(sticker(ARROW1));
        for (int which : {FILL_BOX, FILL_ARROW, SCORE_BOX, SCORE_ARROW}) ASSERT_TRUE(sticker(which)) << which;
        play(0.1);
        EXPECT_TRUE(isShown(FILL_BOX));
        EXPECT_FALSE(isShown(FILL_ARROW));
        playTo(pickedAt + 0.3);
        EXPECT_TRUE(isShown(FILL_ARROW));
        EXPECT_FALSE(isShown(SCORE_BOX));
        playTo(pickedAt + 1.1);
        EXPECT_TRUE(isShown(SCORE_BOX));
        EXPECT_FALSE(isShown(SCORE_ARROW));
        playTo(pickedAt + 1.3);
        EXPECT_TRUE(isShown(SCORE_ARROW));
        playTo(pickedAt + 2);
        // The step 1 stickers have folded away and gone; the later ones let touches through.
        EXPECT_EQ(scene->numChildren(), ownChildren() + 4);
        for (int which : {FILL_BOX, FILL_ARROW, SCORE_BOX, SCORE_ARROW}) EXPECT_FALSE(sticker(which)->touchable());
        // The fill arrow points up at the boundary between cells 87 and 88; the target arrow down at the count.
        const auto& grid = *scene->puzzleView()->gridView();
        const kit::Point a = grid.getTransformationMatrix(scene.get()).transformPoint(grid.getLocalCellPosition(87));
        const kit::Point b = grid.getTransformationMatrix(scene.get()).transformPoint(grid.getLocalCellPosition(88));
        EXPECT_NEAR(boundsOf(FILL_ARROW).y, (a.y + b.y) / 2, 1e-6);
        const auto& count = *scene->puzzleView()->menuTarget();
        const kit::Rectangle target = count.getBounds(scene.get());
        const kit::Rectangle scoreArrow = boundsOf(SCORE_ARROW);
        EXPECT_NEAR(scoreArrow.bottom(), target.y + target.height / 4 - 20, 1e-6);
        EXPECT_NEAR(scoreArrow.x + scoreArrow.width / 2, target.x + target.width / 2, 1e-6);
        EXPECT_LT(boundsOf(SCORE_BOX).bottom(), scoreArrow.y);
        screenshotStep("2", *screen);

        // Step 3 on the first changed cell: the fill stickers go, the target count's stay. The move solves it.
        tapCell(8, 5);
        EXPECT_EQ(moves(), 1);
        EXPECT_FALSE(sticker(FILL_BOX));
        EXPECT_FALSE(sticker(FILL_ARROW));
        EXPECT_TRUE(sticker(SCORE_BOX));
        play(0.7);
        screenshotStep("3", *screen);
        playUntilStill();
        // Animating out after the win sends the rest away.
        for (int frame = 0; frame < 60 * 5 && host->completes == 0; ++frame) play(1.0 / 60);
        ASSERT_EQ(host->completes, 1);
        EXPECT_FALSE(sticker(SCORE_BOX));
        EXPECT_FALSE(sticker(SCORE_ARROW));
        play(0.7);
        // Leaving takes the developer panel off too: only the puzzle view stays.
        EXPECT_EQ(scene->numChildren(), 1);
    }
}

TEST_F(GameTutorial, aRestartBeforeTheFirstMoveLeavesTheFillStickersUpAndLeavingSendsAllAway) {
    useScreen(MID);
    openTutorial();
    playTo(3);
    tapColour(1);
    play(2);
    tapOn(*scene->puzzleView()->resetButton());
    pump();
    for (int frame = 0; frame < 60 * 20 && scene->displayState() != Game::DisplayState::PUZZLE;
         ++frame) {
        play(1.0 / 60);
    }
    ASSERT_EQ(scene->displayState(), Game::DisplayState::PUZZLE);
    // The pick carries over and the tutorial does not start again; the first changed cell of the new attempt is
    // not the one step 3 waits for.
    EXPECT_EQ(scene->paletteModel()->currentColour, 1);
    tapCell(12, 2);
    EXPECT_EQ(moves(), 1);
    EXPECT_TRUE(sticker(FILL_BOX));
    EXPECT_TRUE(sticker(FILL_ARROW));
    playUntilStill();
    for (int frame = 0; frame < 60 * 5 && host->completes == 0; ++frame) play(1.0 / 60);
    EXPECT_EQ(host->completes, 1);
    for (int which = BOX1; which <= SCORE_ARROW; ++which) EXPECT_FALSE(sticker(which)) << which;

    // Leaving through the home button during step 1 sends its stickers away.
    scene->removeFromParent();
    scene->dispose();
    openTutorial();
    playTo(3);
    tapOn(*scene->puzzleView()->homeButton());
    EXPECT_EQ(host->discards, 1);
    EXPECT_FALSE(sticker(BOX1));
    EXPECT_FALSE(sticker(ARROW1));
    play(0.7);
    EXPECT_EQ(scene->numChildren(), 1);
}

TEST_F(GameTutorial, aStickerSentAwayBeforeItsPeelNeverShowsNorSounds) {
    // The stickers' sounds, with sound effects on.
    for (const char* name : {"fold_next_4", "fold_next_5", "fold_next_6", "fold_next_8"}) {
        const auto bytes = kit::LocalFiles::read(shippedAssetsDir() / "audio" / (std::string(name) + ".mp3"));
        ASSERT_TRUE(bytes) << name;
        assets->addSound(name, kit::Sound::fromBytes(*bytes));
    }
    GameState::instance().setEnabledSoundFX(true, false);
    kit::SoundMixer::instance().stopAll();
    useScreen(MID);
    struct Case {
        const char* label;
        double pickAt;
        std::vector<std::string> sounds;  // "name@seconds since the start", in order
    };
    const Case cases[] = {
        {"step 1 seen", 3, {"fold_next_4@2.1", "fold_next_5@2.4", "fold_next_8@3.6", "fold_next_6@3.8",
                            "fold_next_4@4.6", "fold_next_5@4.8"}},
        // Picked at 1 s: step 1's stickers never show, and their sounds at 2.1 s and 2.4 s never play.
        {"picked before step 1 shows", 1, {"fold_next_8@1.6", "fold_next_6@1.8", "fold_next_4@2.6",
                                           "fold_next_5@2.8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kit::SoundMixer::instance().stopAll();
        openTutorial();
        // Held, so that no later channel takes an earlier one's address.
        std::vector<std::shared_ptr<kit::SoundChannel>> heard;
        std::vector<std::string> sounds;
        bool wasStep1Shown = false;
        bool isPicked = false;
        while (sinceStart() < 5.5) {
            if (!isPicked && sinceStart() >= c.pickAt - 1e-9) {
                pressPalette(1);
                isPicked = true;
            }
            play(1.0 / 60);
            wasStep1Shown = wasStep1Shown || isShown(BOX1) || isShown(ARROW1);
            for (const auto& channel : kit::SoundMixer::instance().playingEffects()) {
                if (std::find(heard.begin(), heard.end(), channel) != heard.end()) continue;
                heard.push_back(channel);
                for (const char* name : {"fold_next_4", "fold_next_5", "fold_next_6", "fold_next_8"}) {
                    if (channel->sound() != assets->getSound(name)) continue;
                    // To the nearest tenth of a second.
                    const double at = std::round(sinceStart() * 10) / 10;
                    char text[32];
                    std::snprintf(text, sizeof text, "%s@%.1f", name, at);
                    sounds.emplace_back(text);
                }
            }
        }
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(wasStep1Shown, c.pickAt > 2);
        scene->removeFromParent();
        scene->dispose();
    }
    GameState::instance().setEnabledSoundFX(false, false);
}

TEST_F(GameTutorial, aDisposedSceneShowsAndSoundsNothingMore) {
    useScreen(MID);
    openTutorial();
    playTo(1);
    const auto box = sticker(BOX1);
    scene->removeFromParent();
    scene->dispose();
    scene.reset();
    play(4);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(box->animationNode->x(), -500);
}

TEST_F(GameTutorial, theTargetCountBoxTakesItsOwnTextBoxWhenTheLayoutHasOne) {
    useScreen(MID);
    // A layout whose score text box lies low in the box, and the same without it.
    auto tutorial = std::make_shared<LayoutData>(*assets->getLayout(Game::TUTORIAL_LAYOUT));
    auto low = std::make_shared<LayoutItem>(*tutorial->item("boxText_ScoreOverride"));
    low->y = 100;
    low->height = 50;
    low->scaleX = 12;
    tutorial->items["boxText_ScoreOverride"] = low;
    auto without = std::make_shared<LayoutData>(*tutorial);
    without->items.erase("boxText_ScoreOverride");
    const LayoutItem& boxText = *tutorial->item("boxText");
    struct Case {
        const char* label;
        std::shared_ptr<LayoutData> layout;
        double top, bottom;
    };
    const Case cases[] = {
        {"own box", tutorial, low->y, low->y + low->height},
        {"box text", without, boxText.y, boxText.y + boxText.height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        assets->addLayout(Game::TUTORIAL_LAYOUT, c.layout);
        openTutorial();
        pressPalette(1);
        const auto box = sticker(SCORE_BOX);
        ASSERT_TRUE(box);
        // The face drawn flat, and the rows of its white text.
        const double scale = box->getBounds(box.get()).width / 338;
        auto picture = kit::RenderTexture::create(400, 200, false);
        const kit::Matrix flat;
        box->animationNode->setPosition(0, 0);
        picture->draw(*box, &flat);
        const kit::Bitmap pixels = picture->readPixels();
        double first = 1e9, last = -1;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (((pixels.pixelAt(x, y) >> 8) & 0xFF) < 0x90) continue;
                first = std::min(first, static_cast<double>(y));
                last = std::max(last, static_cast<double>(y));
            }
        }
        ASSERT_GE(last, 0);
        EXPECT_GE(first, c.top * scale - 1);
        EXPECT_LE(last, c.bottom * scale + 1);
        scene->removeFromParent();
        scene->dispose();
    }
}

}  // namespace
}  // namespace pelk::test
