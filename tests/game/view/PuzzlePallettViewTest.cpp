/*
 * Drives a palette view through hand-stepped animation time and checks what it draws, plays,
 * dispatches and leaves behind. The main fixture fills a fresh asset manager with flat-coloured
 * textures, themes and a layout, and then builds an unbound model and a view. A test binds the
 * two, steps the juggler and reads positions, texture identities, recorded presses or canvas
 * pixels. Juggler, run loop, mixer, sound manager and Root are shared by the whole process, so
 * set-up and tear-down clear or restore what they touch there. A second fixture renders real art
 * at two screen sizes and saves the pictures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/SoundGroupData.h"
#include "game/data/ThemeData.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GameState.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/ReversibleClip.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/input/TouchProcessor.h"
#include "Screenshots.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using kit::testing::isNear;
using pelk::PuzzlePallettModel;
using pelk::PuzzlePallettVCEvent;
using pelk::PuzzlePallettView;
using pelk::Root;

// The theme colours of the fixture atlas, colour 1 first.
const std::uint32_t COLOURS[] = {0xC00000, 0x00C000, 0x0000C0, 0xC0C000, 0x00C0C0};
// Width and height of the layout's "cell" item in SetUp. Expected positions are worked out from
// them, so the two places must change together.
constexpr double W = 850;
constexpr double H = 284;
// The index is appended as a single digit to "palette_fold_000", so the names hold for at most ten
// frames, 0 to 9.
constexpr int CORNER_FRAMES = 10;

// The alpha byte is forced to full here, so callers pass plain RGB.
std::shared_ptr<kit::Texture> solid(int width, int height, std::uint32_t rgb) {
    kit::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, 0xFF000000 | rgb);
    }
    return kit::Texture::fromBitmap(bitmap);
}

// The colour count may be lower than the number of squares in the atlas, which lets themes of
// three, four and five colours share one.
std::shared_ptr<pelk::ThemeData> theme(const std::string& name, int colours,
                                       const std::shared_ptr<kit::TextureAtlas>& atlas) {
    auto data = std::make_shared<pelk::ThemeData>();
    data->name = name;
    data->squareTextureName = "fixture";
    data->numColours = colours;
    data->atlas = atlas;
    return data;
}

// Halves a colour, as the grey multiply shading does.
std::uint32_t halved(std::uint32_t rgb) { return 0xFF000000 | ((rgb >> 1) & 0x7F7F7F); }

class PuzzlePallettViewTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The juggler and the run loop outlive a test, so animations and callbacks of an earlier
        // one are dropped before anything new is scheduled.
        juggler.purge();
        loop.clear();
        // The run loop's clock stands still at a fixed value, so no real time enters a test. The
        // call hands back the former source, which TearDown puts back.
        previousClock = loop.setClockSource([] { return 10'000.0; });
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();
        // Layout, themes, textures and sounds are all registered before the view is constructed at
        // the end of SetUp.
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        Root::assets = assets;

        auto layout = std::make_shared<pelk::LayoutData>();
        const auto doc = kit::XmlDocument::parse(R"(<LayoutData name="PuzzlePalette">
            <item name="cell" width="850" height="284"/>
            <item name="corner" x="13" y="0" scaleX="1.5" scaleY="1.5"/></LayoutData>)");
        ASSERT_TRUE(layout->initWithXML(doc.root()));
        assets->addLayout("PuzzlePalette", layout);

        // Squares of the five colours in one atlas, shared by every fixture theme.
        kit::Bitmap sheet(16 * 5, 16);
        // Square k fills columns 16k to 16k + 15, so k = 2 covers 32 to 47, matching the region
        // named sq3_static_0000 below.
        for (int k = 0; k < 5; ++k) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) sheet.setPixel(16 * k + x, y, 0xFF000000 | COLOURS[k]);
            }
        }
        auto atlas = std::make_shared<kit::TextureAtlas>(kit::Texture::fromBitmap(sheet));
        for (int k = 0; k < 5; ++k)
            atlas->addRegion("sq" + std::to_string(k + 1) + "_static_0000", {16.0 * k, 0, 16, 16});
        assets->addTheme("theme1", theme("theme1", 4, atlas));
        assets->addTheme("theme1_three", theme("theme1_three", 3, atlas));
        assets->addTheme("theme5Col", theme("theme5Col", 5, atlas));

        // A grey multiply halves each square; the first screen leaves it alone, the second lightens slot 2.
        assets->addTexture("palleteStripMultiply_01", solid(4, 4, 0x808080));
        assets->addTexture("palleteStripScreen_01", solid(4, 4, 0x000000));
        assets->addTexture("palleteStripScreen_02", solid(4, 4, 0x404040));
        // The first corner frame shows nothing, the last a white fold.
        for (int i = 0; i < CORNER_FRAMES; ++i) {
            // Each frame gets its own texture object, kept in `frames`, because the tests tell
            // frames apart by pointer and not by pixels. The middle ones are greys that lighten
            // with the index: i = 3 gives 0x303030.
            auto frame = i == 0 ? kit::Texture::fromBitmap(kit::Bitmap(64, 64))
                                : solid(64, 64, i == CORNER_FRAMES - 1 ? 0xFFFFFF : 0x101010 * i);
            frames.push_back(frame);
            assets->addTexture("palette_fold_000" + std::to_string(i), frame);
        }

        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The sound manager keeps its groups from test to test while the asset manager is new each
        // time, so the group is added once per process. Its sounds go into the assets first.
        if (!pelk::SoundManager::instance().getSoundGroup("fold_corner")) {
            auto tone = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
            ASSERT_TRUE(tone);
            for (const char* name : {"fold_corner1", "fold_corner2"})
                assets->addSound(name, kit::Sound::fromBytes(*tone));
            pelk::SoundGroupData group;
            group.name = group.soundsPrefix = "fold_corner";
            ASSERT_TRUE(pelk::SoundManager::instance().addSoundGroup(group));
        }
        // Set for each test because one of them switches the effects off and leaves them so.
        pelk::GameState::instance().setEnabledSoundFX(true, false);
        kit::SoundMixer::instance().stopAll();

        // The model is left unbound, so a test can still choose the theme and the picked colour,
        // and the rise-in starts counting at that test's own setModel call with `now` at 0.
        model = std::make_shared<PuzzlePallettModel>();
        model->theme = "theme1";
        view = std::make_shared<PuzzlePallettView>();
        presses.clear();
        view->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT, pressLog);
    }
    void TearDown() override {
        // The view is null when a test has dropped it itself, or when a failed assertion ended
        // SetUp early; TearDown runs in that case too.
        if (view) view->dispose();
        view.reset();
        juggler.purge();
        kit::SoundMixer::instance().stopAll();
        loop.clear();
        loop.setClockSource(previousClock);
        Root::assets.reset();
        Root::renderCanvas.reset();
        GlTest::TearDown();
    }

    // Steps the animation clock as frames would, in small steps.
    void advance(double seconds) {
        // The last step is the remainder: 0.012 s becomes 0.005, 0.005 and 0.002. The small
        // tolerance keeps rounding residue from adding one more, almost empty step.
        for (double left = seconds; left > 1e-9; left -= STEP) {
            juggler.advanceTime(std::min(STEP, left));
            now += std::min(STEP, left);
        }
    }
    // Times are absolute on the fixture's own count. A time already passed gives a negative span,
    // and the loop in advance then does nothing.
    void advanceTo(double time) { advance(time - now); }
    // This is the mixer's count of effects playing at the moment, not a running total, so tests
    // compare it with a value taken shortly before.
    static int soundsPlayed() { return kit::SoundMixer::instance().playingEffectCount(); }
    // A corner counts as folded once it shows the very last frame; one still on its way there does
    // not.
    int foldedSlots() const {
        int folded = 0;
        for (const auto& clip : view->cellFolds()) folded += clip->texture() == frames.back() ? 1 : 0;
        return folded;
    }
    std::vector<int> pressed() const { return presses; }

    // An object and the y it leaves and the y it travels to.
    struct Watched {
        // Shared ownership keeps the object readable after it has left its parent, which is one of
        // the moments recorded.
        std::shared_ptr<kit::DisplayObject> object;
        double from;
        double to;
    };
    // A template so that both slots and corner clips can be listed; each pointer converts to the
    // common display object type.
    template <class T>
    static std::vector<Watched> travelling(const std::vector<std::shared_ptr<T>>& list, double from, double to) {
        std::vector<Watched> watched;
        for (const auto& object : list) watched.push_back({object, from, to});
        return watched;
    }
    // When each object first showed, left its `from`, reached its `to` and left its parent, stepping the clock to
    // `until`; -1 for what did not happen. Also when the corner clips first existed.
    struct Timeline {
        // Entry i belongs to entry i of the watched list.
        std::vector<double> shown, moved, arrived, removed;
        double cornersAt = -1;
    };
    // Times are noted after a step, so they lie on the step grid and can be up to one step late.
    // The corner time is read from the fixture's `view`, whatever objects are being watched.
    Timeline watch(const std::vector<Watched>& watched, double until) {
        const std::size_t n = watched.size();
        Timeline t{std::vector<double>(n, -1), std::vector<double>(n, -1), std::vector<double>(n, -1),
                   std::vector<double>(n, -1)};
        // The first occurrence wins: once a time is stored it is no longer negative, so later
        // steps leave it alone.
        const auto note = [this](double& when, bool happened) {
            if (when < 0 && happened) when = now;
        };
        while (now < until - 1e-9) {
            advance(STEP);
            for (std::size_t i = 0; i < n; ++i) {
                const auto& [object, from, to] = watched[i];
                note(t.shown[i], object->visible());
                note(t.moved[i], object->y() != from);
                // The comparison is exact, so an animation has to land on its end value and not
                // merely come close to it.
                note(t.arrived[i], object->y() == to);
                note(t.removed[i], object->parent() == nullptr);
            }
            note(t.cornersAt, !view->cellFolds().empty());
        }
        return t;
    }

    // The margin of 0.03 s used by the timing tests equals six of these steps.
    static constexpr double STEP = 0.005;
    kit::Juggler& juggler = kit::Juggler::instance();
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    // Seconds stepped so far, kept level with the juggler by advance. Stepping the juggler
    // directly would put advanceTo and the recorded times out.
    double now = 0;
    std::shared_ptr<pelk::VandrelAssetManager> assets;
    std::vector<std::shared_ptr<kit::Texture>> frames;
    std::shared_ptr<PuzzlePallettModel> model;
    std::shared_ptr<PuzzlePallettView> view;
    std::vector<int> presses;
    // The cast relies on this listener being registered for the palette's own event type and no
    // other.
    kit::Listener pressLog = kit::Listener::fromFunction(
        [this](kit::Event& event) { presses.push_back(static_cast<PuzzlePallettVCEvent&>(event).colour); });
};

// The theme is set on the view directly and no time is stepped: the strip in the canvas is drawn
// within the setTheme call itself.
TEST_F(PuzzlePallettViewTest, drawsTheStripIntoItsRegionOfTheCanvasSlotZeroOnTop) {
    // Something of the grid's just above the strip's rows.
    auto& canvas = *Root::renderCanvas;
    // Forty rows placed at y 600 end exactly where the strip begins, at 640. If drawing the strip
    // cleared or covered more than its own region, the sample at row 620 would show it.
    kit::Quad grid(1024, 40, 0x123456);
    const kit::Matrix above = kit::Matrix::translation(0, 600);
    canvas.draw(grid, &above);

    view->setTheme("theme1");
    const kit::Bitmap pixels = canvas.readPixels();
    struct Sample {
        const char* label;
        int x, y;
        std::uint32_t colour;
    };
    // Coordinates are canvas pixels. Slots are 212.5 wide, so x 300 lies in slot 1 and x 520 in
    // slot 2. Slot 1's green 0xC0 is halved to 0x60 (96), and screening with 0x40 (64) gives 96 +
    // 64 - 96 * 64 / 255, about 136 or 0x88. Red and blue go from 0 to 0x40, hence 0x408840.
    const Sample samples[] = {
        {"slot 0", 100, 700, halved(COLOURS[0])},
        // Slot 1's square reaches 71.5 units into slot 0, under it.
        {"slot 0 over slot 1's overhang", 180, 900, halved(COLOURS[0])},
        // Only slot 2 has a shading of its own: screened with a quarter grey.
        {"slot 1, its own screen", 300, 700, 0xFF408840},
        {"slot 2, the first screen", 520, 700, halved(COLOURS[2])},
        {"slot 3", 800, 920, halved(COLOURS[3])},
        {"the grid's rows", 500, 620, 0xFF123456},
        {"below the strip", 500, 640 + 290, 0},
        {"right of the strip", 900, 700, 0},
    };
    // Matched with a tolerance because blending rounds: 0xC0 times 0x80 / 0xFF is about 96.4,
    // while halved gives 96.
    for (const Sample& s : samples) EXPECT_TRUE(isNear(pixel(pixels, s.x, s.y), s.colour)) << s.label;

    // The view's region of the canvas is the strip's.
    const auto& region = view->visibleTexture()->region();
    // The strip covers rows 640 to 923, which is why the sample at 640 + 290 expects an empty
    // pixel.
    EXPECT_EQ(region, (kit::Rectangle{0, 640, 850, 284}));
}

TEST_F(PuzzlePallettViewTest, slotsRiseOneAfterAnotherAndTheCornersComeWithTheLast) {
    // Five colours: slot i starts 0.82 + 0.1 i s after the theme change and arrives 0.75 s later; the corners
    // come when the last slot arrives, at 1.97 s.
    model->theme = "theme5Col";
    view->setModel(model);
    // The horizontal stretch goes with the number of colours: 1.0025 for five here, 1.001 for
    // three and 1.004 for four in other tests.
    EXPECT_DOUBLE_EQ(view->scaleX(), 1.0025);
    const double margin = 0.03;
    advanceTo(0.82 - margin);
    EXPECT_FALSE(view->staticPaletteImage()->visible());
    // The slots are not merely hidden before the rise-in; the list is still empty.
    EXPECT_TRUE(view->slots().empty());
    advanceTo(0.82 + STEP);
    EXPECT_TRUE(view->staticPaletteImage()->visible());
    ASSERT_EQ(view->slots().size(), 5u);
    // Watching begins at 0.825 s, just after the first slot started, so slot 0 is first noted at
    // about 0.83 s; the margin covers that.
    const auto slots = view->slots();
    const Timeline t = watch(travelling(slots, 600, 0), 2.2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_DOUBLE_EQ(slots[i]->x(), 170.0 * i);
        EXPECT_EQ(slots[i]->parent(), view->staticPaletteImage().get());
        EXPECT_NEAR(t.shown[i], 0.82 + 0.1 * i, margin);
        // Shown as it starts to move (a first step of almost no time may leave it where it was).
        EXPECT_NEAR(t.moved[i], t.shown[i], STEP + 1e-9);
        // For slot 4 this is 0.82 + 0.4 + 0.75 = 1.97 s, the same moment at which the corners are
        // expected.
        EXPECT_NEAR(t.arrived[i], 0.82 + 0.1 * i + 0.75, margin);
    }
    EXPECT_NEAR(t.cornersAt, 1.97, margin);
    // The margin alone would let the corners come a little early, so the order is checked
    // separately.
    EXPECT_GE(t.cornersAt, t.arrived[4]);
    EXPECT_EQ(view->cellFolds().size(), 5u);
    // Slot 0 lies on top of the others.
    EXPECT_EQ(view->staticPaletteImage()->getChildIndex(slots[0].get()), 4);
}

TEST_F(PuzzlePallettViewTest, theCornerOfThePickedColourFoldsAndTheOthersUnfold) {
    // Written straight to the field before binding, so the view meets the pick as a starting state
    // and not as a change.
    model->currentColour = 2;
    view->setModel(model);
    const int quiet = soundsPlayed();
    // Four slots finish at 0.82 + 0.3 + 0.75 = 1.87 s, and ten frames at 24 a second take about
    // 0.42 s more, so the fold is over by 2.5 s.
    advanceTo(2.5);
    ASSERT_EQ(view->cellFolds().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("corner " + std::to_string(i));
        const auto& clip = *view->cellFolds()[i];
        // At the slot's top right: scale and pivot from the layout, 64 x 1.5 wide.
        EXPECT_DOUBLE_EQ(clip.scaleX(), 1.5);
        EXPECT_DOUBLE_EQ(clip.pivotX(), 13);
        // The slot's right edge less the scaled width of the corner: for i = 1 that is 425 - 96 =
        // 329.
        EXPECT_DOUBLE_EQ(clip.x(), W * (i + 1) / 4 - 96);
        EXPECT_DOUBLE_EQ(clip.y(), -1);
        EXPECT_FALSE(clip.loop());
        EXPECT_DOUBLE_EQ(clip.fps(), 24);
        // Colours count from 1 and slots from 0, so colour 2 is corner 1.
        EXPECT_EQ(clip.isFowards(), i == 1);
        // A clip that has run to its end stays in the juggler, so a later pick can set it moving
        // again.
        EXPECT_TRUE(juggler.contains(&clip));
    }
    EXPECT_EQ(foldedSlots(), 1);
    EXPECT_EQ(view->cellFolds()[1]->texture(), frames.back());
    // The rise-in's own fold makes no sound.
    EXPECT_EQ(soundsPlayed(), quiet);

    // The folded corner shows over its slot.
    auto picture = kit::RenderTexture::create(1024, 300, false);
    // Corner 1 spans roughly x 311 to 407 in the picture, so 360 hits its white last frame. The
    // point at 580 lies inside corner 2, whose first frame is empty and lets the shaded slot
    // through.
    picture->draw(*view);
    EXPECT_TRUE(isNear(pixel(picture->readPixels(), 360, 40), 0xFFFFFFFF));
    EXPECT_TRUE(isNear(pixel(picture->readPixels(), 580, 40), halved(COLOURS[2])));

    // A new pick unfolds the old corner from where it stands and folds the new one, with a sound at 0.55.
    model->pickupColour(3);
    EXPECT_EQ(soundsPlayed(), quiet + 1);
    for (const auto& channel : kit::SoundMixer::instance().playingEffects()) EXPECT_DOUBLE_EQ(channel->volume(), 0.55);
    // At 24 frames a second 0.2 s is about five frames, so the old corner must be somewhere
    // between its last and first frame.
    advance(0.2);
    EXPECT_NE(view->cellFolds()[1]->texture(), frames.back());
    EXPECT_NE(view->cellFolds()[1]->texture(), frames.front());
    advance(0.5);
    EXPECT_EQ(view->cellFolds()[1]->texture(), frames.front());
    EXPECT_EQ(view->cellFolds()[2]->texture(), frames.back());
    EXPECT_EQ(foldedSlots(), 1);

    // The editor's blocker unfolds every corner.
    view->setSelectedColour(0, false);
    advance(0.5);
    EXPECT_EQ(foldedSlots(), 0);
}

TEST_F(PuzzlePallettViewTest, aTouchPressesTheColourOfTheSlotUnderIt) {
    kit::Stage stage(1024, 1024);
    kit::TouchProcessor touches(stage);
    stage.addChild(view);
    // With the view moved down by 100, the touches at y 200 fall 100 units into the strip. This
    // also checks that stage coordinates are converted to the view's own.
    view->setY(100);
    view->setModel(model);
    advanceTo(2.5);
    struct Case {
        double x;
        int colour;
    };
    // W = 850 and four colours: 212.5 units a slot; the stretched slots reach 851.4.
    const Case cases[] = {{0, 1}, {212.4, 1}, {212.5, 2}, {500, 3}, {850, 4}, {851, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        presses.clear();
        touches.enqueue(1, kit::Touch::BEGAN, c.x, 200);
        touches.enqueue(1, kit::Touch::ENDED, c.x, 200);
        // Comparing the whole list also proves that a touch's begin and end together give exactly
        // one press.
        EXPECT_EQ(pressed(), std::vector<int>{c.colour});
    }
    // Only a touch's beginning presses; away from the slots nothing does.
    presses.clear();
    // 900 is past the stretched right edge at 851.4.
    touches.enqueue(1, kit::Touch::BEGAN, 900, 200);
    touches.enqueue(1, kit::Touch::ENDED, 900, 200);
    EXPECT_TRUE(pressed().empty());
    // The middle of a slot, without the stretch: 0.5 * 212.5 = 106.25 for colour 1 and 3.5 * 212.5
    // = 743.75 for colour 4.
    EXPECT_DOUBLE_EQ(view->getColourXCoord(1), 106.25);
    EXPECT_DOUBLE_EQ(view->getColourXCoord(4), 743.75);
    // The view lives on in the fixture while the stage is a local, so it is taken off before the
    // stage goes.
    stage.removeChild(view.get());
}

TEST_F(PuzzlePallettViewTest, pressingThePickedColourChangesNothing) {
    // The session controller's part: a press picks the colour on the model.
    const auto controller = kit::Listener::fromFunction(
        [this](kit::Event& event) { model->pickupColour(static_cast<PuzzlePallettVCEvent&>(event).colour); });
    // The press log from SetUp stays registered as well, so the same press is both recorded and
    // carried out.
    view->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT, controller);
    kit::Stage stage(1024, 1024);
    kit::TouchProcessor touches(stage);
    stage.addChild(view);
    model->currentColour = 2;
    view->setModel(model);
    advanceTo(2.5);
    const int before = soundsPlayed();
    // x 300 lies in the second slot, 212.5 to 425, which is the colour already picked.
    touches.enqueue(1, kit::Touch::BEGAN, 300, 100);
    touches.enqueue(1, kit::Touch::ENDED, 300, 100);
    advance(0.5);
    // The press is still dispatched for the picked colour. It is the model's pick that then leads
    // to no sound and no movement.
    EXPECT_EQ(pressed(), std::vector<int>{2});
    EXPECT_EQ(soundsPlayed(), before);
    EXPECT_EQ(view->cellFolds()[1]->texture(), frames.back());
    EXPECT_TRUE(view->cellFolds()[1]->isFowards());
    // Another slot goes through the model to a fold and a sound.
    touches.enqueue(1, kit::Touch::BEGAN, 700, 100);
    touches.enqueue(1, kit::Touch::ENDED, 700, 100);
    advance(0.5);
    EXPECT_EQ(soundsPlayed(), before + 1);
    EXPECT_EQ(view->cellFolds()[3]->texture(), frames.back());
    stage.removeChild(view.get());
}

TEST_F(PuzzlePallettViewTest, aThemeWithFewerColoursThanThePickAsksForItsHighest) {
    // The pick before binding, the presses the view should send by itself, and the number of
    // corners folded at the end.
    struct Case {
        int current;
        std::vector<int> presses;
        int folded;
    };
    // With three colours, picks 4 and 5 are too high and the view asks for 3. No controller
    // answers the request here, so the pick stays out of range and no corner folds. Picks 3 and 2
    // fit, so there is no request and one corner folds.
    const Case cases[] = {{4, {3}, 0}, {5, {3}, 0}, {3, {}, 1}, {2, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        view->dispose();
        view = std::make_shared<PuzzlePallettView>();
        presses.clear();
        // Registered before setModel, so that a press sent during binding would be recorded too.
        view->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT, pressLog);
        model = std::make_shared<PuzzlePallettModel>();
        model->theme = "theme1_three";
        model->currentColour = c.current;
        view->setModel(model);
        EXPECT_DOUBLE_EQ(view->scaleX(), 1.001);
        advance(2.5);
        EXPECT_EQ(pressed(), c.presses);
        EXPECT_EQ(view->cellFolds().size(), 3u);
        EXPECT_EQ(foldedSlots(), c.folded);
    }
}

TEST_F(PuzzlePallettViewTest, aPickBeforeTheCornersExistPlaysItsSoundAndFoldsLater) {
    view->setModel(model);
    // Well before the first slot starts at 0.82 s, so there are no corners yet for the pick to act
    // on.
    advance(0.5);
    const int before = soundsPlayed();
    model->pickupColour(3);
    EXPECT_EQ(soundsPlayed(), before + 1);
    EXPECT_TRUE(view->cellFolds().empty());
    // Reaches 2.5 s: corners come at 1.87 s and need about 0.42 s to fold. The pick is thus
    // remembered until they exist.
    advance(2);
    EXPECT_EQ(view->cellFolds()[2]->texture(), frames.back());
    EXPECT_EQ(foldedSlots(), 1);

    // Without sound effects, a pick folds in silence.
    pelk::GameState::instance().setEnabledSoundFX(false, false);
    model->pickupColour(1);
    EXPECT_EQ(soundsPlayed(), before + 1);
    advance(0.5);
    EXPECT_EQ(view->cellFolds()[0]->texture(), frames.back());
}

TEST_F(PuzzlePallettViewTest, theSlotsDropOutLeftmostFirstAfterTheDelay) {
    view->setModel(model);
    advanceTo(3);
    // Copies of the lists hold the slots and clips alive, so they can still be examined after the
    // view has let go of them.
    const std::vector<std::shared_ptr<kit::Sprite>> slots = view->slots();
    const std::vector<std::shared_ptr<pelk::ReversibleClip>> clips = view->cellFolds();
    ASSERT_EQ(slots.size(), 4u);
    // Folds corner 1 first; otherwise the check that it unfolds while falling would pass without
    // any movement.
    view->setSelectedColour(2, false);
    advance(0.5);
    const double start = now;
    view->animateColoursOut(2.8);
    // The holder goes at once; the slots stand where they stood, now in the view, under the corners.
    EXPECT_EQ(view->staticPaletteImage()->parent(), nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slots[i]->parent(), view.get());
        // Four slots are laid out on whole units, 212 and not 212.5, and here the stretch is part
        // of their own position and scale: slot 3 stands at 212 * 3 * 1.004 = 638.544.
        EXPECT_NEAR(slots[i]->x(), 212 * i * 1.004, 1e-9);
        EXPECT_NEAR(slots[i]->scaleX(), 1.004, 1e-12);
        EXPECT_LT(view->getChildIndex(slots[i].get()), view->getChildIndex(clips[0].get()));
    }
    // A slot reaches under its left neighbour, so slot 0 has to stay above slot 3 after the move
    // to the new parent as well.
    EXPECT_GT(view->getChildIndex(slots[0].get()), view->getChildIndex(slots[3].get()));
    // Slot i and its corner start 2.8 + 0.1 i s after the call, fall for 0.6 s and are gone.
    const double margin = 0.03;
    // One list for both kinds: entries 0 to 3 are the slots and 4 to 7 their corners, which is why
    // the corner checks below index with 4 + i.
    auto watched = travelling(slots, 0, H);
    const auto corners = travelling(clips, -1, 300);
    watched.insert(watched.end(), corners.begin(), corners.end());
    // The last pair lands at 2.8 + 0.3 + 0.6 = 3.7 s after the call, so four seconds see
    // everything leave.
    const Timeline slotTimes = watch(watched, start + 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const double begins = start + 2.8 + 0.1 * i;
        EXPECT_NEAR(slotTimes.moved[i], begins, margin);
        EXPECT_NEAR(slotTimes.arrived[i], begins + 0.6, margin);
        // Equal and not just near: arrival and removal have to be seen after the same step, so no
        // landed slot lingers for a frame.
        EXPECT_EQ(slotTimes.removed[i], slotTimes.arrived[i]);
        // The corner's own fall, from -1 to 300.
        EXPECT_NEAR(slotTimes.moved[4 + i], begins, margin);
        EXPECT_NEAR(slotTimes.arrived[4 + i], begins + 0.6, margin);
        EXPECT_EQ(slotTimes.removed[4 + i], slotTimes.arrived[4 + i]);
    }
    // Every corner unfolded on its way down.
    EXPECT_EQ(clips[1]->texture(), frames.front());
    // A second drop-out finds nothing left to drop.
    view->animateColoursOut(0);
    advance(1);
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(PuzzlePallettViewTest, aSecondThemeReplacesTheSlotsAndTheEarlierCorners) {
    view->setModel(model);
    advanceTo(2.5);
    // Kept so that the old corners and slots can be checked after the view has replaced its lists.
    const std::vector<std::shared_ptr<pelk::ReversibleClip>> earlier = view->cellFolds();
    const std::vector<std::shared_ptr<kit::Sprite>> earlierSlots = view->slots();
    ASSERT_EQ(earlier.size(), 4u);

    view->setTheme("theme5Col");
    EXPECT_EQ(view->numColours(), 5);
    EXPECT_DOUBLE_EQ(view->scaleX(), 1.0025);
    // The old corners turn to unfolding in the setTheme call itself, long before their
    // replacements come.
    for (const auto& clip : earlier) EXPECT_FALSE(clip->isFowards());
    // The strip in the canvas is redrawn at once with five slots of 170.
    EXPECT_TRUE(isNear(pixel(Root::renderCanvas->readPixels(), 765, 700), halved(COLOURS[4])));

    // The schedule starts anew with the theme change, so the five new corners appear at 1.97 s,
    // just inside these two seconds.
    advance(2);
    EXPECT_EQ(view->slots().size(), 5u);
    for (const auto& slot : earlierSlots) EXPECT_EQ(slot->parent(), nullptr);
    ASSERT_EQ(view->cellFolds().size(), 5u);
    for (const auto& clip : earlier) {
        EXPECT_EQ(clip->parent(), nullptr);
        EXPECT_FALSE(juggler.contains(clip.get()));
    }
    int cornersShown = 0;
    // Counts clips among the actual children, since an old corner left on display would not show
    // up in cellFolds.
    for (const auto& child : view->children()) cornersShown += dynamic_cast<pelk::ReversibleClip*>(child.get()) ? 1 : 0;
    EXPECT_EQ(cornersShown, 5);

    // The theme already shown changes nothing: no new rise-in.
    const auto slots = view->slots();
    // Tried both ways, by name and through the model. The comparison below is of pointers, so a
    // rebuilt set of equal slots would fail it.
    view->setTheme("theme5Col");
    model->theme = "theme5Col";
    view->setModel(model);
    advance(2);
    EXPECT_EQ(view->slots(), slots);
}

TEST_F(PuzzlePallettViewTest, anUnknownThemeShowsTheFallbackAndIsLoggedOncePerName) {
    // The record of names already logged outlasts a view, so the unknown names here must not be
    // used by another test in the same process.
    kit::LogCapture log;
    model->theme = "themeUnknownA";
    view->setModel(model);
    ASSERT_TRUE(view->theme());
    EXPECT_EQ(view->theme()->name, "theme5Col");
    EXPECT_EQ(view->numColours(), 5);
    // The fallback is the view's choice alone; the model keeps the name it was given.
    EXPECT_EQ(model->theme, "themeUnknownA");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("themeUnknownA"));

    // The same name again, in this view or another, logs nothing; the fallback shown already stays.
    auto other = std::make_shared<PuzzlePallettView>();
    other->setTheme("themeUnknownA");
    view->setTheme("themeUnknownA");
    view->setTheme("theme5Col");
    EXPECT_EQ(log.lines().size(), 1u);
    other->setTheme("themeUnknownB");
    EXPECT_EQ(log.lines().size(), 2u);
    other->dispose();
}

TEST_F(PuzzlePallettViewTest, theAutomaticLayoutMayResizeTheStripAndPlaceTheCorners) {
    // Both settings are global, so they are saved here and put back at the end for the tests that
    // follow.
    const auto previousSet = pelk::Constants::autoSize;
    const auto previousLayout = pelk::AutoSizer::instance().currentLayout();
    pelk::Constants::autoSize = "mid";
    auto layout = std::make_shared<pelk::LayoutDataAuto>();
    const auto doc = kit::XmlDocument::parse(R"(<LayoutDataAuto name="test">
        <item name="pallet_cells"><property property="height" value="200"/></item>
        <item name="cornerLayout"><property property="x" value="20"/></item>
        <item name="corner"><property property="scaleX" value="2"/></item></LayoutDataAuto>)");
    ASSERT_TRUE(layout->initWithXML(doc.root()));
    pelk::AutoSizer::instance().setCurrentLayout(layout);
    // Counted before the view is built, so that entries it adds and does not take out again would
    // show as a difference.
    const std::size_t entries = pelk::AutoSizer::instance().entryCount();

    // A new view is needed: the fixture's own was constructed before this layout was set, and the
    // strip height is already expected right after construction.
    auto sized = std::make_shared<PuzzlePallettView>();
    EXPECT_DOUBLE_EQ(sized->stripHeight(), 200);
    EXPECT_DOUBLE_EQ(sized->visibleTexture()->height(), 200);
    sized->setModel(model);
    advance(2.5);
    ASSERT_EQ(sized->cellFolds().size(), 4u);
    const auto& clip = *sized->cellFolds()[0];
    EXPECT_DOUBLE_EQ(clip.pivotX(), 20);
    EXPECT_DOUBLE_EQ(clip.scaleX(), 2);
    // The layout names scaleX alone, so scaleY keeps the fixed layout's 1.5.
    EXPECT_DOUBLE_EQ(clip.scaleY(), 1.5);
    // The offset follows the changed scale: 64 * 2 = 128, which puts the first corner at 212.5 -
    // 128 = 84.5.
    EXPECT_DOUBLE_EQ(clip.x(), W / 4 - 128);
    // Every item was applied once and left no entry behind.
    EXPECT_EQ(pelk::AutoSizer::instance().entryCount(), entries);
    sized->dispose();

    pelk::AutoSizer::instance().setCurrentLayout(previousLayout);
    pelk::Constants::autoSize = previousSet;
}

TEST_F(PuzzlePallettViewTest, aDropOutBeforeTheRiseInLeavesNoSlotsOrCorners) {
    view->setModel(model);
    advance(0.5);
    view->animateColoursOut(0);
    // Long enough for the whole rise-in to have happened, had the drop-out not cancelled it.
    advance(3);
    EXPECT_TRUE(view->cellFolds().empty());
    EXPECT_TRUE(view->slots().empty());
    EXPECT_FALSE(view->staticPaletteImage()->visible());
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(PuzzlePallettViewTest, nothingFiresIntoAViewThatIsGone) {
    struct Case {
        const char* label;
        double goneAt;
        bool dropsOutFirst;
        bool disposes;
    };
    // At 1.2 s all four slots are moving: the last starts at 1.12 s and the first arrives at 1.57
    // s. The drop-out begins at 2.5 s, so at 3.2 s the first slot has landed at 3.1 s while the
    // last falls until 3.4 s.
    const Case cases[] = {
        {"destroyed before the rise-in", 0.5, false, false},
        {"destroyed while the slots rise", 1.2, false, false},
        {"disposed while the slots rise", 1.2, false, true},
        {"disposed while the slots drop", 3.2, true, true},
        {"destroyed while the slots drop", 3.2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        juggler.purge();
        // The times in the cases are absolute, so the count restarts along with the emptied
        // juggler.
        now = 0;
        view = std::make_shared<PuzzlePallettView>();
        model = std::make_shared<PuzzlePallettModel>();
        model->theme = "theme1";
        view->setModel(model);
        if (c.dropsOutFirst) {
            advance(2.5);
            view->animateColoursOut(0);
        }
        advanceTo(c.goneAt);
        std::weak_ptr<PuzzlePallettView> weak = view;
        if (c.disposes) view->dispose();
        view.reset();
        // With the last outside pointer gone the view must be destroyed, so neither the juggler's
        // pending animations nor the model may own it.
        EXPECT_TRUE(weak.expired());
        const int before = soundsPlayed();
        // Runs past everything that was scheduled, so a callback still aimed at the destroyed view
        // would have its chance to fire.
        advance(3);
        // The model outlives its views: a pick reaches none of them.
        model->pickupColour(3);
        EXPECT_EQ(soundsPlayed(), before);
    }
}

TEST_F(PuzzlePallettViewTest, aDisposedOrReboundViewNoLongerHearsItsFormerModel) {
    view->setModel(model);
    advance(2.5);
    auto next = std::make_shared<PuzzlePallettModel>();
    next->theme = "theme1";
    // Binding a second model has to end the first subscription; otherwise the pick on the old
    // model below would be heard.
    view->setModel(next);
    int before = soundsPlayed();
    model->pickupColour(3);
    EXPECT_EQ(soundsPlayed(), before);
    next->pickupColour(4);
    EXPECT_EQ(soundsPlayed(), before + 1);

    // Kept alive by its area view after dispose, the view hears no model.
    view->dispose();
    before = soundsPlayed();
    next->pickupColour(2);
    // Time is stepped as well, so a delayed reaction to the pick would also be noticed.
    advance(1);
    EXPECT_EQ(soundsPlayed(), before);
    EXPECT_EQ(view->model(), nullptr);
    // A second dispose is harmless.
    view->dispose();
}

}  // namespace

namespace {

// Gives null when the image cannot be loaded.
std::shared_ptr<kit::Texture> shipped(const std::string& relativePath) {
    auto bitmap = kit::Bitmap::load(std::string(PELK_SOURCE_DIR) + "/assets/" + relativePath);
    return bitmap ? kit::Texture::fromBitmap(*bitmap) : nullptr;
}

// The palette of the shipped art, placed as the puzzle screen places it, with the second colour picked.
class PuzzlePallettViewScreenshot : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        kit::Juggler::instance().purge();
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();
    }
    void TearDown() override {
        kit::Juggler::instance().purge();
        Root::assets.reset();
        Root::renderCanvas.reset();
        GlTest::TearDown();
    }

    // Called once per screen size, each time with a new asset manager, because the cell size is
    // part of the layout registered in it.
    void useShippedArt(double cellWidth, double cellHeight) {
        auto assets = std::make_shared<pelk::VandrelAssetManager>(1);
        Root::assets = assets;
        auto layout = std::make_shared<pelk::LayoutData>();
        const auto doc = kit::XmlDocument::parse(
            "<LayoutData name=\"PuzzlePalette\"><item name=\"cell\" width=\"" + std::to_string(cellWidth) +
            "\" height=\"" + std::to_string(cellHeight) +
            "\"/><item name=\"corner\" x=\"13\" y=\"0\" scaleX=\"1.5\" scaleY=\"1.5\"/></LayoutData>");
        ASSERT_TRUE(layout->initWithXML(doc.root()));
        assets->addLayout("PuzzlePalette", layout);
        for (int slot = 1; slot <= 5; ++slot) {
            for (const std::string stem : {"palleteStripMultiply_0", "palleteStripScreen_0"}) {
                const std::string name = stem + std::to_string(slot);
                assets->addTexture(name, shipped("textures_png/1x/" + name + ".png"));
            }
        }
        for (int i = 0; i < CORNER_FRAMES; ++i) {
            const std::string name = "palette_fold_000" + std::to_string(i);
            assets->addTexture(name, shipped("textures_png/1x/" + name + ".png"));
        }
        // The file is read as raw bytes, so the view of its text below is built from pointer and
        // length and needs no terminating zero.
        const auto xml =
            kit::LocalFiles::read(std::string(PELK_SOURCE_DIR) + "/assets/themeTextures_png/theme1_full.xml");
        ASSERT_TRUE(xml);
        auto atlas =
            kit::TextureAtlas::fromXml(shipped("themeTextures_png/theme1_full.png"),
                                       std::string_view(reinterpret_cast<const char*>(xml->data()), xml->size()));
        ASSERT_TRUE(atlas);
        assets->addTheme("theme1", theme("theme1", 4, atlas));
    }
};

TEST_F(PuzzlePallettViewScreenshot, writesThePaletteWithAFoldedCornerAtBothPhoneSizes) {
    // The fixed values are the puzzle screen's ("PuzzleSession" "pallet", "PuzzlePalette"). The palette is drawn
    // alone, out of the puzzle screen that the phone automatic layouts place it in; the holder and these items
    // stand in for that: the shipped fold frames draw the fold at their right edge, so the corner's pivot goes to
    // 0, and the tall strip is scaled to the screen's width with its corners scaled to its narrower slots.
    struct Screen {
        const char* name;
        double height;
        double cellWidth, cellHeight;
        double x, y, rotationDegrees;
        double scale;
        const char* automatic;
    };
    // On the first screen the strip is turned a quarter and runs up the right side: slots go from
    // y 848 to about -2, and depth starts at x 530, leaving 110 of its 284 units on the 640 wide
    // picture. On the second, 346 units are scaled by about 1.85 to fill the width, and rows 1024
    // to 1136 show the top of the strip.
    const Screen screens[] = {
        {"640x960", 960, 850, 284, 530, 848, -90, 1,
         R"(<LayoutDataAuto name="mid"><item name="cornerLayout"><property property="x" value="0"/></item>
            </LayoutDataAuto>)"},
        {"640x1136", 1136, 346, 114, 0, 1024, 0, 640.0 / 346,
         R"(<LayoutDataAuto name="tall"><item name="cornerLayout"><property property="x" value="0"/></item>
            <item name="corner"><property property="scaleX" value="0.75"/><property property="scaleY" value="0.75"/>
            </item></LayoutDataAuto>)"},
    };
    const auto previousSet = pelk::Constants::autoSize;
    const auto previousLayout = pelk::AutoSizer::instance().currentLayout();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        useShippedArt(s.cellWidth, s.cellHeight);
        pelk::Constants::autoSize = "mid";
        auto automatic = std::make_shared<pelk::LayoutDataAuto>();
        const auto doc = kit::XmlDocument::parse(s.automatic);
        ASSERT_TRUE(automatic->initWithXML(doc.root()));
        pelk::AutoSizer::instance().setCurrentLayout(automatic);
        auto model = std::make_shared<PuzzlePallettModel>();
        model->theme = "theme1";
        model->currentColour = 2;
        auto view = std::make_shared<PuzzlePallettView>();
        view->setModel(model);
        // Three seconds in sixtieths, past the corners' arrival at 1.87 s and their fold of about
        // 0.42 s.
        for (int frame = 0; frame < 180; ++frame) kit::Juggler::instance().advanceTime(1.0 / 60);
        ASSERT_EQ(view->cellFolds().size(), 4u);
        ASSERT_TRUE(view->cellFolds()[1]->isComplete());

        auto screen = std::make_shared<kit::Sprite>();
        screen->addChild(std::make_shared<kit::Quad>(640, s.height, 0x2E2A30));
        auto holder = std::make_shared<kit::Sprite>();
        holder->addChild(view);
        holder->setScale(s.scale);
        holder->setPosition(s.x, s.y);
        // The table gives degrees and the display object takes radians.
        holder->setRotation(s.rotationDegrees * std::numbers::pi / 180);
        screen->addChild(holder);
        auto picture = kit::RenderTexture::create(640, s.height, false);
        picture->draw(*screen);
        const kit::Bitmap pixels = picture->readPixels();

        // The folded corner shows the pale flap at the second slot's top right; the first slot's corner is flat.
        const kit::Point folded = view->cellFolds()[1]->localToGlobal({30, 34});
        // The same local point in both corners, so the two samples differ by the fold alone. The
        // root sprite has no parent or offset, so global coordinates are pixels of the picture.
        const kit::Point flat = view->cellFolds()[0]->localToGlobal({30, 34});
        const std::uint32_t flap = pixel(pixels, static_cast<int>(folded.x), static_cast<int>(folded.y));
        const std::uint32_t paper = pixel(pixels, static_cast<int>(flat.x), static_cast<int>(flat.y));
        // The low byte is blue. A high value there means a pale colour, and the failure text
        // prints the pixel in hex.
        EXPECT_GT(flap & 0xFF, 0xC0u) << std::hex << flap;
        EXPECT_NE(flap, paper);

        EXPECT_TRUE(pelk::testing::saveScreenshot(pixels, "palette_folded_corner_" + std::string(s.name) + ".png"));
        // Ends this view before the next round replaces the assets and the layout it was built
        // with.
        view->dispose();
    }
    pelk::AutoSizer::instance().setCurrentLayout(previousLayout);
    pelk::Constants::autoSize = previousSet;
}

}  // namespace
