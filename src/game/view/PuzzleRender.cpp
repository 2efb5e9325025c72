/*
 * Turns a puzzle's colour numbers into a picture of its grid, drawn once into a texture. The
 * constructor picks one scale for the whole grid, prepares one image per theme colour, then sorts
 * the cells into two batches: those with paper and those without. The batches and two overlays are
 * then drawn in a fixed order, since each blend mode works on what is already there. If the theme
 * or its textures can't be found, it stops before the texture is made, so callers must check for
 * null.
 */
#include "game/view/PuzzleRender.h"

#include <algorithm>
#include <vector>

#include "game/data/ColourTheme.h"
#include "game/data/Constants.h"
#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/ThumbnailCache.h"
#include "kit/display/Image.h"
#include "kit/display/MeshBatch.h"
#include "kit/display/Quad.h"
#include "kit/render/RenderTexture.h"

namespace pelk {

namespace {

constexpr int COLUMNS = VandrelAssetManager::PUZZLE_WIDTH;
constexpr int ROWS = VandrelAssetManager::PUZZLE_HEIGHT;
constexpr double TILE = 64;
// Neighbouring tiles overlap by this much so no seam of the background shows between them.
constexpr double TILE_OVERLAP = 0.1;

// Null when the texture is missing; the drawing step then leaves that layer out.
std::shared_ptr<kit::Image> overlay(const char* name, const char* blendMode, kit::Point position, double scale) {
    auto texture = Root::texture(name);
    if (!texture) return nullptr;
    auto image = std::make_shared<kit::Image>(std::move(texture));
    image->setBlendMode(blendMode);
    image->setPosition(position.x, position.y);
    image->setScale(scale);
    return image;
}

}  // namespace

PuzzleRender::PuzzleRender(const PuzzleData& puzzle, kit::Point size, bool fitOver) {
    auto theme = ThumbnailCache::instance().findTheme(puzzle.theme());
    if (!theme) return;
    const auto statics = ColourTheme::getStaticTextures(*theme);
    if (!statics) return;

    const double g = graphicsScale();
    const double sx = size.x / (COLUMNS * TILE);
    const double sy = size.y / (ROWS * TILE);
    // The larger ratio covers the size and the smaller one fits inside it; using one factor for
    // both axes keeps the tiles square.
    const double s = fitOver ? std::max(sx, sy) : std::min(sx, sy);
    // Negative when the grid overflows: a grid 320 wide in a size of 200 starts at -60, so 60
    // units are cut off on each side.
    const kit::Point offset{(size.x - s * COLUMNS * TILE) / 2, (size.y - s * ROWS * TILE) / 2};
    const kit::Point placed{offset.x * g, offset.y * g};
    texture = kit::RenderTexture::create(size.x * g, size.y * g, true, 1);

    std::vector<std::shared_ptr<kit::Image>> tiles;
    for (const auto& still : *statics) {
        if (!still) {
            // The null keeps the list in step with the colour numbers, so a missing texture blanks
            // its own colour and shifts no other.
            tiles.push_back(nullptr);
            continue;
        }
        auto tile = std::make_shared<kit::Image>(still);
        tile->setPivotX(still->width() / 2);
        tile->setPivotY(still->width() / 2);
        tile->setScaleX(s * TILE / still->width());
        tile->setScaleY(s * TILE / still->height());
        tile->setSmoothing(true);
        tiles.push_back(std::move(tile));
    }

    // With s = 0.5 a tile is 32 wide but the next one starts 31.9 further on.
    const double step = s * TILE - TILE_OVERLAP;
    auto batch = std::make_shared<kit::MeshBatch>();
    // Screen blending makes every pixel it reaches opaque, so cells without paper are cut out again afterwards.
    auto blanks = std::make_shared<kit::MeshBatch>();
    const auto colours = puzzle.colours();
    const int cells = std::min(static_cast<int>(colours.size()), COLUMNS * ROWS);
    for (int i = 0; i < cells; ++i) {
        const int colour = colours[static_cast<std::size_t>(i)];
        const double column = i % COLUMNS;
        // The division is between integers, so the row is whole before it becomes a double.
        const double row = i / COLUMNS;
        // Colours count from 1: colour 1 uses tiles[0], while 0 or a number past the list leaves
        // the cell blank.
        const bool isDrawn = colour >= 1 && colour <= static_cast<int>(tiles.size()) && tiles[colour - 1];
        if (isDrawn) {
            auto& tile = *tiles[static_cast<std::size_t>(colour - 1)];
            tile.setPosition(step * (column + 0.5), step * (row + 0.5));
            batch->addImage(tile);
        } else {
            kit::Quad blank(step, step);
            blank.setPosition(step * column, step * row);
            blanks->addQuad(blank);
        }
    }
    for (auto* layer : {batch.get(), blanks.get()}) {
        layer->setPosition(placed.x, placed.y);
        layer->setScale(g);
    }
    blanks->setBlendMode("erase");

    // Scaled by the step, not by s, so the overlay shrinks with the overlapped tiles and stays
    // aligned with them.
    auto screen = overlay("overlayScreen", "screen", placed, step / TILE * g);
    auto multiply = overlay("overlayMultiply", "multiply", placed, step / TILE * g);
    texture->drawBundled([&] {
        texture->draw(*batch);
        if (screen) texture->draw(*screen);
        if (multiply) texture->draw(*multiply);
        // Comes last, so it also clears what the multiply layer left in the blank cells.
        if (screen && blanks->numQuads() > 0) texture->draw(*blanks);
    });
}

double PuzzleRender::graphicsScale() { return Constants::lowGFX ? lowGFXScale : 1; }

}  // namespace pelk
