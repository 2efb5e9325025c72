#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleRender.h"
#include "game/view/ThumbnailCache.h"
#include "kit/render/Bitmap.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/util/Log.h"
#include "kit/render/GlFixture.h"

namespace {

using pelk::PuzzleRender;

// Four flat paper colours, a flat screen overlay and a flat multiply overlay, so that every pixel of a picture can
// be worked out by hand.
constexpr std::uint32_t PAPER[] = {0xC03020, 0x2050B0, 0x30A040, 0xE0C040};
constexpr std::uint32_t OTHER_PAPER = 0x602080;
constexpr int SCREEN_GREY = 0x20;
constexpr int MULTIPLY_GREY = 0xE0;

std::shared_ptr<kit::Texture> flat(std::uint32_t rgb, int width, int height, double scale = 1) {
    kit::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, 0xFF000000 | rgb);
    }
    return kit::Texture::fromBitmap(bitmap, scale);
}

std::shared_ptr<pelk::ThemeData> theme(const std::string& name, const std::vector<std::uint32_t>& colours) {
    auto data = std::make_shared<pelk::ThemeData>();
    data->name = name;
    data->numColours = static_cast<int>(colours.size());
    // Squares of 32 units side by side; the picture only ever samples their middles.
    const int side = 32;
    kit::Bitmap bitmap(side * data->numColours, side);
    for (int k = 0; k < data->numColours; ++k) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) bitmap.setPixel(k * side + x, y, 0xFF000000 | colours[static_cast<std::size_t>(k)]);
        }
    }
    data->atlas = std::make_shared<kit::TextureAtlas>(kit::Texture::fromBitmap(bitmap));
    for (int k = 0; k < data->numColours; ++k) {
        data->atlas->addRegion("sq" + std::to_string(k + 1) + "_static_0000", {double(k * side), 0, double(side), double(side)});
    }
    return data;
}

// Paper colour k under both overlays: screen, then multiply, channel by channel.
std::uint32_t underOverlays(std::uint32_t rgb) {
    std::uint32_t result = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = ((rgb >> shift) & 0xFF) / 255.0;
        const double screened = c + SCREEN_GREY / 255.0 * (1 - c);
        const double multiplied = screened * MULTIPLY_GREY / 255.0;
        result |= static_cast<std::uint32_t>(std::lround(multiplied * 255)) << shift;
    }
    return result;
}

// A grid whose colour tells a cell's column and row apart: 1 + column parity + 2 × row parity.
std::vector<int> parityGrid() {
    std::vector<int> colours(160);
    for (int i = 0; i < 160; ++i) colours[static_cast<std::size_t>(i)] = 1 + (i % 16) % 2 + 2 * ((i / 16) % 2);
    return colours;
}

class PuzzleRenderTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        pelk::ThumbnailCache::instance().clear();
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        assets->addTheme("fixture", theme("fixture", {PAPER[0], PAPER[1], PAPER[2], PAPER[3]}));
        assets->addTheme("theme5Col", theme("theme5Col", {OTHER_PAPER, OTHER_PAPER, OTHER_PAPER, OTHER_PAPER}));
        // 1024 × 640 units, as the shipped overlays are, from 64 × 40 pixels.
        assets->addTexture("overlayScreen", flat(0x010101 * SCREEN_GREY, 64, 40, 1.0 / 16));
        assets->addTexture("overlayMultiply", flat(0x010101 * MULTIPLY_GREY, 64, 40, 1.0 / 16));
        pelk::Root::assets = assets;
        puzzle.name = "parity";
        puzzle.setTheme("fixture");
        puzzle.setColours(parityGrid());
    }
    void TearDown() override {
        pelk::Root::assets.reset();
        pelk::ThumbnailCache::instance().clear();
        pelk::Constants::lowGFX = false;
        GlTest::TearDown();
    }

    kit::Bitmap render(kit::Point size, bool fitOver) {
        PuzzleRender picture(puzzle, size, fitOver);
        EXPECT_TRUE(picture.texture);
        return picture.texture ? picture.texture->readPixels() : kit::Bitmap();
    }

    // The paper colour of the cell at (column, row) of the parity grid, under the overlays.
    static std::uint32_t cellColour(int column, int row) {
        return underOverlays(PAPER[column % 2 + 2 * (row % 2)]);
    }

    std::shared_ptr<pelk::VandrelAssetManager> assets;
    pelk::PuzzleData puzzle;
};

// Contain: s = 131 / 640 sets the scale, the tile step is s × 64 − 0.1 = 13.0, and the grid starts 1.7 units in.
// Cover: s = 213 / 1024, step 13.2125, and the grid starts 1.0625 units above the top.
TEST_F(PuzzleRenderTest, containCentresTheGridAndCoverFillsTheHeightAndOverflows) {
    struct Probe {
        int x;
        int y;
        // A parity cell, or none for a transparent pixel.
        int column;
        int row;
    };
    const struct Case {
        bool fitOver;
        std::vector<Probe> probes;
    } cases[] = {
        {false,
         {{0, 60, -1, -1},     // left margin
          {1, 60, -1, -1},     // the grid begins at 1.65
          {2, 60, 0, 4},
          {14, 6, 0, 0},       // column 0 ends at 1.7 + 13.0 = 14.7
          {15, 6, 1, 0},
          {30, 12, 2, 0},      // row 0 ends at 13.0
          {30, 13, 2, 1},
          {209, 60, 15, 4},
          {211, 60, -1, -1},   // right margin
          {212, 60, -1, -1},
          {100, 0, 7, 0},
          {100, 129, 7, 9}}},
        {true,
         {{0, 60, 0, 4},       // no margin at the left
          {13, 6, 1, 0},       // column 0 ends at 13.2125
          {30, 0, 2, 0},       // the top row of pixels is paper
          {30, 11, 2, 0},      // row 0 ends at -1.0625 + 13.2125 = 12.15
          {30, 12, 2, 1},
          {100, 130, 7, 9}}},  // and so is the bottom row: the grid overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fitOver ? "cover" : "contain");
        const kit::Bitmap pixels = render({213, 131}, c.fitOver);
        ASSERT_EQ(pixels.width(), 213);
        ASSERT_EQ(pixels.height(), 131);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE("pixel " + std::to_string(probe.x) + ", " + std::to_string(probe.y));
            const std::uint32_t expected = probe.column < 0 ? 0 : cellColour(probe.column, probe.row);
            EXPECT_TRUE(kit::testing::isNear(pixel(pixels, probe.x, probe.y), expected, 3));
        }
    }
}

TEST_F(PuzzleRenderTest, blankCellsAndColoursBeyondTheThemeStayTransparentUnderTheOverlays) {
    auto colours = parityGrid();
    // Row 5, columns 4 to 6: no paper, the theme's count + 1, and far beyond it.
    colours[5 * 16 + 4] = 0;
    colours[5 * 16 + 5] = 5;
    colours[5 * 16 + 6] = 9;
    puzzle.setColours(colours);
    const kit::Bitmap pixels = render({1024, 640}, false);
    // At full size each cell is 63.9 units; sample the middles.
    auto middle = [&](int column, int row) { return pixel(pixels, int(63.9 * (column + 0.5)), int(63.9 * (row + 0.5))); };
    for (int column : {4, 5, 6}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(middle(column, 5), 0u);
    }
    EXPECT_TRUE(kit::testing::isNear(middle(3, 5), cellColour(3, 5), 3));
    EXPECT_TRUE(kit::testing::isNear(middle(7, 5), cellColour(7, 5), 3));
}

TEST_F(PuzzleRenderTest, theTilesGoAsOneBatchUnderTheTwoOverlays) {
    painter->resetStatistics();
    PuzzleRender picture(puzzle, {213, 131}, false);
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(painter->statistics().drawCalls, 3);
    EXPECT_EQ(painter->statistics().quads, 160 + 2);
}

TEST_F(PuzzleRenderTest, aThemeWithoutItsAtlasGivesNoTextureAndAnUnknownThemeDrawsWithTheDefault) {
    assets->getTheme("fixture")->atlas = nullptr;
    EXPECT_FALSE(PuzzleRender(puzzle, {213, 131}, false).texture);

    kit::LogCapture log;
    for (const char* unknown : {"theme9", "theme9", "themeGone"}) {
        puzzle.setTheme(unknown);
        PuzzleRender picture(puzzle, {213, 131}, false);
        ASSERT_TRUE(picture.texture) << unknown;
        EXPECT_TRUE(kit::testing::isNear(pixel(picture.texture->readPixels(), 100, 60), underOverlays(OTHER_PAPER), 3));
    }
    const std::vector<std::string> expected = {R"([ThumbnailCache] no theme "theme9": drawn with "theme5Col")",
                                               R"([ThumbnailCache] no theme "themeGone": drawn with "theme5Col")"};
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(PuzzleRenderTest, lowGraphicsMakesTheTextureAtItsFraction) {
    pelk::Constants::lowGFX = true;
    const double previous = PuzzleRender::lowGFXScale;
    PuzzleRender::lowGFXScale = 0.5;
    const kit::Bitmap half = render({213, 131}, false);
    PuzzleRender::lowGFXScale = previous;
    EXPECT_EQ(half.width(), 107);
    EXPECT_EQ(half.height(), 66);
    // The same cell as at full size, at half the distance: column 0 now ends at (1.7 + 13.0) / 2.
    EXPECT_TRUE(kit::testing::isNear(pixel(half, 6, 3), cellColour(0, 0), 3));
    EXPECT_TRUE(kit::testing::isNear(pixel(half, 8, 3), cellColour(1, 0), 3));
    EXPECT_EQ(pixel(half, 0, 30), 0u);
}

}  // namespace
