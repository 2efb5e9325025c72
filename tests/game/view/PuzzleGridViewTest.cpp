/*
 * Checks what a grid view paints on the shared render canvas, how it follows its model's events,
 * and what happens to its clips and overlays when the model, theme or layout changes or the view
 * is baked into a texture. A typical test builds a bound view, causes one change through the model
 * or the view, and compares single pixels. The canvas holds the painted tiles, while a rendering
 * of the whole view adds clips and overlays. Cells are 64 pixels wide and high and run row by row,
 * 16 to a row, so cell 17 is (1, 1) with its centre at (96, 96). Some tests change global assets
 * or flags, which must be in place before the view is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/data/LayoutData.h"
#include "game/view/GridViewSupport.h"
#include "game/view/PuzzleGridTransitionView.h"
#include "game/view/foldMCFactory.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

using kit::testing::isNear;

// Colours count from 1, like the digits of a grid. Digit 0 stands for no paper and has no entry
// here.
std::uint32_t colour(int k) { return SQUARE_COLOURS[k - 1]; }

// A pixel after the screen overlay and then the multiply overlay of the fixture.
std::uint32_t overlaid(std::uint32_t argb) {
    // Alpha is set to opaque first, and the loop then fills in blue, green and red at shifts 0, 8
    // and 16.
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = (argb >> shift) & 0xFF;
        // Screen lifts a channel towards 255: 0 becomes SCREEN_GREY and 255 stays 255. Multiply
        // then scales the result, so 255 ends as MULTIPLY_GREY. The order matters, and rounding
        // once at the end keeps the error within half a step.
        const double screened = SCREEN_GREY + c * (1 - SCREEN_GREY / 255.0);
        out |= static_cast<std::uint32_t>(std::lround(screened * MULTIPLY_GREY / 255.0)) << shift;
    }
    return out;
}

// One pixel of a picture, with the text that names it when the check fails.
struct Probe {
    const char* what;
    int x;
    int y;
    std::uint32_t expected;
};

// A failed probe does not stop the rest, so one run shows every wrong pixel of the picture.
void expectProbes(const kit::Bitmap& picture, std::initializer_list<Probe> probes) {
    for (const Probe& probe : probes) {
        EXPECT_TRUE(isNear(picture.pixelAt(probe.x, probe.y), probe.expected)) << probe.what;
    }
}

using PuzzleGridViewTest = GridViewTest;

// A tile reaches one pixel column to the left of its cell and one row above it, so neighbours
// compete for those pixels. The higher colour wins wherever it lies: colour 2 in cell 5 takes
// column 319 from cell 4, while colour 1 in cell 1 cannot take column 63 from colour 2 in cell 0.
TEST_F(PuzzleGridViewTest, firstRedrawClearsToBlackAndLaysOverlappingTilesHigherColoursOnTop) {
    std::string colours(160, '1');
    // Grid strings run row by row: (13, 1) is character 29.
    const auto set = [&](int x, int y, char c) { colours[static_cast<std::size_t>(y * 16 + x)] = c; };
    set(0, 0, '2');   // higher than its right neighbour
    set(5, 0, '2');   // higher than its left neighbour
    set(8, 0, '0');   // no paper
    set(10, 0, '7');  // beyond the theme's four colours
    set(12, 0, '3');  // higher than the cell below
    set(13, 1, '3');  // higher than the cell above
    model = makeModel(colours);
    auto view = std::make_shared<PuzzleGridView>();
    // Reset after the view is built and just before the model is bound, so the counts cover the
    // first redraw alone.
    painter->resetStatistics();
    view->setModel(model);
    // Of the 160 cells, (8, 0) has no paper and (10, 0) a colour without a tile. That leaves 158
    // tiles.
    const auto statistics = painter->statistics();

    expectProbes(canvasPixels(), {
        {"a tile's centre", 32, 32, colour(2)},
        {"left higher: the left tile keeps its last column", 63, 32, colour(2)},
        {"left higher: the right tile's first column", 64, 32, colour(1)},
        {"right higher: the right tile covers the left one's last column", 5 * 64 - 1, 32, colour(2)},
        {"right higher: the column before is the left tile's", 5 * 64 - 2, 32, colour(1)},
        {"no paper", 8 * 64 + 32, 32, BLACK},
        {"no paper, just short of the next tile", 9 * 64 - 2, 62, BLACK},
        {"no paper, its last column under the next tile", 9 * 64 - 1, 32, colour(1)},
        {"no paper, its last row under the tile below", 8 * 64 + 32, 63, colour(1)},
        {"a colour beyond the theme", 10 * 64 + 32, 32, BLACK},
        {"upper higher: its last row", 12 * 64 + 32, 63, colour(3)},
        {"upper higher: the row below", 12 * 64 + 32, 64, colour(1)},
        {"lower higher: it covers the upper's last row", 13 * 64 + 32, 63, colour(3)},
        {"lower higher: the row before is the upper's", 13 * 64 + 32, 62, colour(1)},
        {"the last cell's corner", 1023, 639, colour(1)},
    });
    // The rows below the grid belong to the palette.
    EXPECT_EQ(canvasPixels().pixelAt(32, 640), 0u);
    // The black clear and 158 tiles, at most one batch per colour.
    EXPECT_EQ(statistics.quads, 1 + 158);
    EXPECT_LE(statistics.drawCalls, 1 + 4);
}

TEST_F(PuzzleGridViewTest, cellUpdateDrawsOneTileOverItsNeighboursEdgesAndNothingForAColourWithoutOne) {
    auto view = boundView();
    const int cell = 17;  // (1, 1)
    struct Step {
        const char* what;
        int colour;
        int drawCalls;
    };
    // The steps share one view and their order matters: the first paints colour 2, and the other
    // two must leave that tile as it is.
    const Step steps[] = {
        {"a colour of the theme", 2, 1},
        {"colour 0 keeps the old tile", 0, 0},
        {"a colour beyond the theme keeps it too", 7, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        painter->resetStatistics();
        // A single update paints over what is there without clearing. It takes the last column and
        // row of the left and upper neighbours and leaves the right and lower ones whole.
        view->updateCell(cell, step.colour);
        EXPECT_EQ(painter->statistics().drawCalls, step.drawCalls);
        expectProbes(canvasPixels(), {
            {"its centre", 96, 96, colour(2)},
            {"the left neighbour's last column", 63, 96, colour(2)},
            {"the upper neighbour's last row", 96, 63, colour(2)},
            {"the right neighbour", 128, 96, colour(1)},
            {"the lower neighbour", 96, 128, colour(1)},
        });
    }
}

TEST_F(PuzzleGridViewTest, modelEventsDrawAtOnceAndAnEditorBlockerStaysUntilARedrawWithClearing) {
    auto view = boundView();
    const auto [x, y] = centreOf(2 * 16 + 3);
    ASSERT_TRUE(model->takeTurn(3, 2, 2));
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(x, y), colour(2)));
    // The first ring is folding; its cells keep their old colour until their folds end.
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(x, y + 64), colour(1)));

    // The model now holds colour 0, but there is no tile to paint for it, so the old one stays on
    // the canvas. A refresh event from the model repaints without clearing and changes nothing
    // here either.
    ASSERT_TRUE(model->makeEdit(3, 2, 0));
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(x, y), colour(2)));
    PuzzleGridMVEvent refresh(PuzzleGridMVEvent::REFRESH_ALL);
    model->dispatchEvent(refresh);
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(x, y), colour(2)));
    view->refreshAll(true);
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(x, y), BLACK));
}

TEST_F(PuzzleGridViewTest, whileSwitchedOffNoModelEventChangesTheView) {
    auto view = boundView();
    // The switch affects the view alone. The model still accepts the turn, so from here the canvas
    // and the model differ.
    view->enabled = false;
    const auto before = canvasPixels();
    ASSERT_TRUE(model->takeTurn(3, 2, 2));
    EXPECT_FALSE(model->takeTurn(0, 0, 1));  // a press
    PuzzleGridMVEvent refresh(PuzzleGridMVEvent::REFRESH_ALL);
    model->dispatchEvent(refresh);
    sendFoldStart(50, 3, 2, 0.5);

    // A tolerance of 0 means that not one pixel may differ, however slightly.
    EXPECT_EQ(canvasPixels().countDifferentPixels(before, 0), 0);
    EXPECT_EQ(view->transitionContainer()->numChildren(), 0);
    EXPECT_TRUE(played().empty());
}

TEST_F(PuzzleGridViewTest, bindingAnotherModelTakesRunningClipsOutOfViewAndTheyStillSound) {
    auto view = boundView();
    ASSERT_TRUE(model->takeTurn(5, 5, 2));
    // All four neighbours have the old colour 1, so the turn starts four folds at once, with a
    // clip and a start sound for each.
    ASSERT_EQ(view->transitionContainer()->numChildren(), 4);
    EXPECT_EQ(playedOf("fold_start").size(), 4u);
    // Keeps the earlier model alive once the fixture's pointer moves on, so that it can run on and
    // be disposed at the end.
    const auto previous = model;

    model = makeModel(std::string(160, '3'));
    view->setModel(model);
    EXPECT_EQ(view->transitionContainer()->numChildren(), 0);
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(5 * 64 + 32, 5 * 64 + 32), colour(3)));
    // The earlier model runs on, but the view hears only the new one.
    advance(0.69);
    // Four clips with two flips each, though none of them is in the view any longer.
    EXPECT_EQ(playedOf("fold_next").size(), 8u);
    EXPECT_EQ(view->transitionContainer()->numChildren(), 0);
    previous->dispose();
}

TEST_F(PuzzleGridViewTest, ditchedClipsAreHiddenButEndOnTimeSoundAndGoBackToTheirPool) {
    auto view = boundView();
    view->overlayScreen->setVisible(false);
    view->overlayMultiply->setVisible(false);
    const int cell = 40;
    sendFoldStart(cell, 2, 1, 0.4);
    const auto clip =
        std::dynamic_pointer_cast<PuzzleGridTransitionView>(view->transitionContainer()->getChildAt(0));
    ASSERT_TRUE(clip);
    view->ditchFoldingAnims();
    const auto [x, y] = centreOf(cell);
    // The tile below shows again in its old colour 1. A clip still in view would show colour 2
    // here.
    EXPECT_TRUE(isNear(renderAtCanvasScale(*view).pixelAt(x, y), colour(1)));

    // 0.39 s falls short of the 0.4 s length and the next step passes it, so hiding has neither
    // cut the clip short nor held it up.
    advance(0.39);
    EXPECT_TRUE(clip->isRunning());
    advance(0.02);
    EXPECT_EQ(playedOf("fold_next").size(), 2u);
    EXPECT_FALSE(clip->isRunning());
    EXPECT_EQ(view->transitionContainer()->numChildren(), 0);
    // Index 1 is the pool of colour 2. Getting the same clip from it shows that the clip was
    // handed back.
    EXPECT_EQ(view->foldFactory()->getMCFrom(1), clip);
}

TEST_F(PuzzleGridViewTest, bakingDrawsClipsUnlessHiddenAndBothOverlaysIntoTheCanvasAndStopsListening) {
    for (bool isDitched : {false, true}) {
        SCOPED_TRACE(isDitched ? "clips hidden" : "clips shown");
        auto view = boundView();
        const int cell = 40;
        // With 5 s to run and no time passing, the clip is still on the cell when the view is
        // baked.
        sendFoldStart(cell, 2, 1, 5);
        if (isDitched) view->ditchFoldingAnims();
        // Placed and turned as the puzzle screen shows it; baking undoes that.
        view->setPosition(10, 848);
        view->setRotation(-std::numbers::pi / 2);
        view->setScale(53);

        // The result is the shared canvas itself, not a copy, so it lasts only until something
        // else is painted there.
        EXPECT_EQ(view->disposeGetTexture(), Root::renderCanvas);
        // Cell 40 has its centre at (544, 160) and cell 100 at (288, 416). These are plain canvas
        // places, without the turn, shift and scale set above.
        const auto [x, y] = centreOf(cell);
        const auto [px, py] = centreOf(100);
        expectProbes(canvasPixels(), {
            {"a plain tile", px, py, overlaid(colour(1))},
            {"the clip's cell", x, y, overlaid(isDitched ? colour(1) : colour(2))},
        });
        EXPECT_EQ(view->foldFactory(), nullptr);

        // A view that still listened would paint colour 3 over the baked picture.
        model->setColourAt(100, 3);
        EXPECT_TRUE(isNear(canvasPixels().pixelAt(px, py), overlaid(colour(1))));
        // The 5 s clip may still be running and must not reach into the next pass.
        kit::Juggler::instance().purge();
    }
}

TEST_F(PuzzleGridViewTest, halfSizeOverlaysAreDrawnAtTwiceTheScaleAndStillCoverTheGrid) {
    // Multiplying by 0x010101 copies one grey byte into red, green and blue: 0x40 gives 0x404040.
    const std::uint32_t screen = 0xFF000000u | SCREEN_GREY * 0x010101u;
    const std::uint32_t multiply = 0xFF000000u | MULTIPLY_GREY * 0x010101u;
    Root::assets->removeTexture(PuzzleGridView::OVERLAY_SCREEN);
    Root::assets->removeTexture(PuzzleGridView::OVERLAY_MULTIPLY);
    Root::assets->addTexture(PuzzleGridView::OVERLAY_SCREEN, solidTexture(512, 320, screen));
    Root::assets->addTexture(PuzzleGridView::OVERLAY_MULTIPLY, solidTexture(512, 320, multiply));
    // The textures are 512 by 320, half of the grid's 1024 by 640 each way. Without the flag they
    // cover the upper left quarter and leave the last cell untinted; with it they are drawn twice
    // as large and reach the far corner.
    for (bool isHalf : {false, true}) {
        SCOPED_TRACE(isHalf ? "half overlays" : "full overlays");
        Constants::halfOverlay = isHalf;
        auto view = boundView();
        expectProbes(renderAtCanvasScale(*view), {
            {"the first cell", 32, 32, overlaid(colour(1))},
            {"the last cell", 1020, 636, isHalf ? overlaid(colour(1)) : colour(1)},
        });
    }
    // The flag is global and would otherwise carry over into later tests.
    Constants::halfOverlay = false;
}

TEST_F(PuzzleGridViewTest, anUnknownThemeDrawsAsTheDefaultThemeLoggedOncePerName) {
    kit::LogCapture log;
    auto view = boundView({{0, '5'}}, "themeOfNoRecord");
    // Colour 5 is beyond the fixture's four-colour theme, so a painted tile shows that the default
    // theme stepped in.
    EXPECT_TRUE(isNear(canvasPixels().pixelAt(32, 32), colour(5)));
    // The unknown name comes up twice more, through the theme and through the model, and neither
    // may log it again.
    view->setTheme("themeOfNoRecord");
    view->setModel(model);
    view->setTheme("theme1");
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.find("themeOfNoRecord") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(log.lines().size(), 1u);
    // The fallback is for drawing alone: the puzzle keeps the theme name it came with.
    EXPECT_EQ(model->puzzleData->theme(), "themeOfNoRecord");
}

TEST_F(PuzzleGridViewTest, tilesGrowByTheLayoutsOverlaps) {
    struct Case {
        const char* what;
        bool hasLayout;
        kit::Rectangle overlaps;
        std::uint32_t lastColumnOfTheLeftTile;
    };
    // The right tile has the higher colour, so it takes column 63 if it reaches that far. Without
    // overlaps it starts at column 64 and the left tile keeps its colour 1.
    const Case cases[] = {
        {"without a layout, the phone sets' overlaps", false, {-0.5, -0.5, 1, 1}, colour(2)},
        {"a layout without overlaps", true, {0, 0, 0, 0}, colour(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the layout of the case before, so that the first case really runs without one.
        Root::assets->removeLayout(PuzzleGridView::LAYOUT);
        if (c.hasLayout) {
            auto layout = std::make_shared<LayoutData>();
            auto item = std::make_shared<LayoutItem>();
            item->x = c.overlaps.x;
            item->y = c.overlaps.y;
            item->width = c.overlaps.width;
            item->height = c.overlaps.height;
            layout->items[PuzzleGridView::OVERLAPS_ITEM] = item;
            Root::assets->addLayout(PuzzleGridView::LAYOUT, layout);
        }
        auto view = boundView({{1, '2'}});
        EXPECT_EQ(view->layoutOverlaps(), c.overlaps);
        expectProbes(canvasPixels(), {
            {"the left tile's last column", 63, 32, c.lastColumnOfTheLeftTile},
            {"the right tile", 64, 32, colour(2)},
        });
    }
}

}  // namespace
}  // namespace pelk::test
