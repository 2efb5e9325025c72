#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/SoundGroupData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTestSupport.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleGridView.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/ManualClock.h"

namespace pelk::test {

// The still squares of the fixture themes, by colour − 1 ("theme1" has the first four, "theme5Col" all five).
inline constexpr std::uint32_t SQUARE_COLOURS[] = {0xFFC83C28, 0xFF2850B4, 0xFFE6B428, 0xFF28A050, 0xFF8C3CB4};
// The first fold frame of every colour carries a mark on the side the fold travels to (up, as drawn).
inline constexpr std::uint32_t FOLD_MARK = 0xFFFF00FF;
inline constexpr std::uint32_t BLACK = 0xFF000000;
// The fixture overlays: screen with a dark grey, multiply with a middle grey.
inline constexpr std::uint8_t SCREEN_GREY = 0x40;
inline constexpr std::uint8_t MULTIPLY_GREY = 0x80;
inline constexpr int PRESS_SHADOW_FRAMES = 8;

// Geometry of a fixture atlas, in pixels: the full-size one has 150-pixel fold frames as the shipped art does,
// the half-size one 72.
struct AtlasSize {
    int square;
    int frame;
};
inline constexpr AtlasSize FULL_ATLAS{32, 150};
inline constexpr AtlasSize HALF_ATLAS{16, 72};
inline constexpr int FOLD_FRAMES = 2;

// The mark's distance from the frame's centre, and its side, as fractions of the frame.
inline constexpr double MARK_OFFSET = 0.3;
inline constexpr double MARK_SIDE = 16.0 / 150;

inline void fillRect(kit::Bitmap& bitmap, int x, int y, int width, int height, std::uint32_t argb) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) bitmap.setPixel(column, row, argb);
    }
}

// Still squares with a margin of their own colour, so that smoothing never reaches a neighbour, and per colour
// two fold frames: a square of the colour at the centre, the first frame also with the mark above it.
inline std::shared_ptr<kit::TextureAtlas> makeThemeAtlas(int colours, AtlasSize size) {
    const int cell = size.square + 4;
    const int width = std::max(colours * cell, FOLD_FRAMES * (size.frame + 2));
    const int height = cell + colours * (size.frame + 2);
    kit::Bitmap bitmap(width, height);
    struct Region {
        std::string name;
        kit::Rectangle rect;
    };
    std::vector<Region> regions;
    const int centre = size.frame / 2;
    const int side = static_cast<int>(size.frame * MARK_SIDE);
    for (int k = 0; k < colours; ++k) {
        const std::uint32_t colour = SQUARE_COLOURS[k];
        fillRect(bitmap, k * cell, 0, cell, cell, colour);
        regions.push_back({"sq" + std::to_string(k + 1) + "_static_0000",
                           {static_cast<double>(k * cell + 2), 2, static_cast<double>(size.square),
                            static_cast<double>(size.square)}});
        for (int f = 0; f < FOLD_FRAMES; ++f) {
            const int x = f * (size.frame + 2);
            const int y = cell + k * (size.frame + 2);
            fillRect(bitmap, x + centre - side / 2, y + centre - side / 2, side, side, colour);
            if (f == 0) {
                const int markY = centre - static_cast<int>(size.frame * MARK_OFFSET);
                fillRect(bitmap, x + centre - side / 2, y + markY - side / 2, side, side, FOLD_MARK);
            }
            regions.push_back({"sq" + std::to_string(k + 1) + "_fold_000" + std::to_string(f),
                               {static_cast<double>(x), static_cast<double>(y), static_cast<double>(size.frame),
                                static_cast<double>(size.frame)}});
        }
    }
    auto atlas = std::make_shared<kit::TextureAtlas>(kit::Texture::fromBitmap(bitmap));
    for (const auto& region : regions) atlas->addRegion(region.name, region.rect);
    return atlas;
}

// A solid texture of the size in points, from a bitmap 16 pixels wide.
inline std::shared_ptr<kit::Texture> solidTexture(double widthPoints, double heightPoints, std::uint32_t argb) {
    constexpr int PIXELS = 16;
    const int pixelHeight = static_cast<int>(PIXELS * heightPoints / widthPoints);
    kit::Bitmap bitmap(PIXELS, pixelHeight);
    fillRect(bitmap, 0, 0, PIXELS, pixelHeight, argb);
    return kit::Texture::fromBitmap(bitmap, PIXELS / widthPoints);
}

// The fixture's sounds, made once: the sound manager builds its groups only once per run, from the first
// asset manager it sees, so every test hands out the same sounds.
inline const std::map<std::string, std::shared_ptr<kit::Sound>>& fixtureSounds() {
    static const auto sounds = [] {
        std::map<std::string, std::shared_ptr<kit::Sound>> made;
        auto bytes = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
        for (const char* name : {"fold_start_1", "fold_next_1", "fold_next_5"}) {
            made[name] = bytes ? kit::Sound::fromBytes(*bytes) : nullptr;
        }
        return made;
    }();
    return sounds;
}

// A grid view over fixture assets (two themes, both overlays, the press shadow and the fold sounds), the shared
// canvas made afresh, the animation clock and the millisecond clock driven by hand, and the sound groups without
// limits or volume variation, so that every play shows as a channel with its own volume.
class GridViewTest : public kit::testing::GlTest {
public:
    struct Played {
        std::string name;
        double volume;
    };

protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::testing::GlTest::SetUp();
        kit::Juggler::instance().purge();
        GridClockTest::setRandom(0.5);
        kit::SoundMixer::instance().stopAll();
        GameState::instance().setEnabledSoundFX(true, false);
        previousAssets = Root::assets;
        Root::assets = makeAssets();
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();
        for (const char* group : {"fold_start", "fold_next"}) {
            SoundGroupData data;
            data.name = group;
            data.soundsPrefix = group;
            auto built = SoundManager::instance().addSoundGroup(data);
            ASSERT_TRUE(built) << group;
            built->varyVolume = 0;
            SoundManager::instance().addLimit(group, -1, 0);
        }
    }
    void TearDown() override {
        kit::Juggler::instance().purge();
        kit::SoundMixer::instance().stopAll();
        kit::Random::setSource({});
        GameState::instance().setEnabledSoundFX(true, false);
        Root::assets = previousAssets;
        Root::renderCanvas.reset();
        Constants::halfTheme = false;
        Constants::halfOverlay = false;
        kit::testing::GlTest::TearDown();
    }

    std::shared_ptr<VandrelAssetManager> makeAssets() {
        auto assets = std::make_shared<VandrelAssetManager>(1);
        assets->addTheme("theme1", makeTheme("theme1", 4));
        assets->addTheme("theme5Col", makeTheme("theme5Col", 5));
        const std::uint32_t screen = 0xFF000000u | SCREEN_GREY * 0x010101u;
        const std::uint32_t multiply = 0xFF000000u | MULTIPLY_GREY * 0x010101u;
        assets->addTexture(PuzzleGridView::OVERLAY_SCREEN, solidTexture(1024, 640, screen));
        assets->addTexture(PuzzleGridView::OVERLAY_MULTIPLY, solidTexture(1024, 640, multiply));
        for (int f = 0; f < PRESS_SHADOW_FRAMES; ++f) {
            assets->addTexture("press_shadow_000" + std::to_string(f), solidTexture(64, 64, 0x80000000));
        }
        for (const auto& [name, sound] : fixtureSounds()) assets->addSound(name, sound);
        return assets;
    }
    std::shared_ptr<ThemeData> makeTheme(const std::string& name, int colours) const {
        auto theme = std::make_shared<ThemeData>();
        theme->name = name;
        theme->squareTextureName = name;
        theme->numColours = colours;
        theme->atlas = makeThemeAtlas(colours, Constants::halfTheme ? HALF_ATLAS : FULL_ATLAS);
        return theme;
    }

    static std::shared_ptr<GridPuzzleModel> makeModel(const std::string& colours, const std::string& theme = "theme1") {
        auto model = std::make_shared<GridPuzzleModel>();
        model->initWithData(makePuzzle(16, 10, colours, theme));
        return model;
    }
    // A view bound to a model of one colour everywhere, with the cells of `changes` (cell, colour) set.
    std::shared_ptr<PuzzleGridView> boundView(std::map<int, char> changes = {}, const std::string& theme = "theme1") {
        std::string colours(160, '1');
        for (const auto& [cell, colour] : changes) colours[static_cast<std::size_t>(cell)] = colour;
        model = makeModel(colours, theme);
        auto view = std::make_shared<PuzzleGridView>();
        view->setModel(model);
        return view;
    }

    // A fold start as the model sends it.
    void sendFoldStart(int cell, int colour, int rotation, double duration) {
        PuzzleGridMVEvent event(PuzzleGridMVEvent::TRANSITION_CELL_START);
        event.cellNum = cell;
        event.colour = colour;
        event.rotation = rotation;
        event.duration = duration;
        model->dispatchEvent(event);
    }

    static kit::Bitmap canvasPixels() { return Root::renderCanvas->readPixels(); }
    // The view drawn at 64 pixels a cell, as the canvas holds it.
    static kit::Bitmap renderAtCanvasScale(kit::DisplayObject& view) {
        auto target = kit::RenderTexture::create(PuzzleGridView::REGION_WIDTH, PuzzleGridView::REGION_HEIGHT, false);
        const kit::Matrix scale = kit::Matrix::scaling(PuzzleGridView::TILE_WIDTH, PuzzleGridView::TILE_WIDTH);
        target->draw(view, &scale);
        return target->readPixels();
    }
    // The centre pixel of a cell of the 16 × 10 grid.
    static std::pair<int, int> centreOf(int cell) { return {64 * (cell % 16) + 32, 64 * (cell / 16) + 32}; }

    // The sounds playing now, in channel order, by their asset names.
    static std::vector<Played> played() {
        std::vector<Played> found;
        for (const auto& channel : kit::SoundMixer::instance().playingEffects()) {
            for (const auto& [name, sound] : fixtureSounds()) {
                if (sound == channel->sound()) found.push_back({name, channel->volume()});
            }
        }
        return found;
    }
    // The volumes of the playing sounds of a group (by prefix).
    static std::vector<double> playedOf(const std::string& prefix) {
        std::vector<double> volumes;
        for (const auto& play : played()) {
            if (play.name.starts_with(prefix)) volumes.push_back(play.volume);
        }
        return volumes;
    }
    static void advance(double seconds) { kit::Juggler::instance().advanceTime(seconds); }

    kittest::ManualClock clock{10'000};
    std::shared_ptr<VandrelAssetManager> previousAssets;
    std::shared_ptr<GridPuzzleModel> model;
};

}  // namespace pelk::test
