/*
 * Paints the puzzle's paper into one canvas and shows moving effects above it. setModel loads the
 * theme's tiles, subscribes to the model and repaints everything; from then on model events stamp
 * single tiles, start pooled fold clips or add press shadows. Children are placed in cell units,
 * one unit to a cell, while the canvas counts pixels, so TILE_WIDTH converts between the two. At
 * the end disposeGetTexture flattens what is visible into the canvas and hands that over.
 */
#include "game/view/PuzzleGridView.h"

#include <algorithm>

#include "game/data/ColourTheme.h"
#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GridModel.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/IndentView.h"
#include "game/view/PuzzleGridTransitionView.h"
#include "game/view/foldMCFactory.h"
#include "kit/display/Image.h"
#include "kit/display/MeshBatch.h"
#include "kit/display/Quad.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"

namespace pelk {

namespace {

// Every shipped layout set gives these: each tile is 65 × 65 pixels and covers one pixel of its left and upper
// neighbours, so no seam of the black canvas shows between tiles.
constexpr kit::Rectangle DEFAULT_OVERLAPS{-0.5, -0.5, 1, 1};
// Half-size atlases are drawn a little larger, so that their softer edges still close the seams.
constexpr double HALF_THEME_GROWTH = 1.01;
// Half-size fold frames are 0.48 of the full ones (about 72 of 150 pixels).
constexpr double HALF_FRAME_RATIO = 0.48;
// Turns half-size frame pixels into cell units: 1 / (0.48 · 64) · 1.01 ≈ 0.0329, so a 72-pixel
// frame spans about 2.37 cells, close to the 150 / 64 ≈ 2.34 of a full one.
constexpr double HALF_CLIP_SCALE = 1 / (HALF_FRAME_RATIO * PuzzleGridView::TILE_WIDTH) * HALF_THEME_GROWTH;
constexpr double HALF_CLIP_PIVOT = 75.1 * HALF_FRAME_RATIO;
// The press-shadow frames are 64 points square.
constexpr double INDENT_PIVOT = 32;
constexpr std::uint32_t NO_PAPER = 0x000000;

kit::Rectangle readOverlaps() {
    const auto layout = Root::layout(PuzzleGridView::LAYOUT);
    const auto item = layout ? layout->item(PuzzleGridView::OVERLAPS_ITEM) : nullptr;
    if (!item) return DEFAULT_OVERLAPS;
    return {item->x, item->y, item->width, item->height};
}

}  // namespace

PuzzleGridView::PuzzleGridView()
    : _gridWidth(VandrelAssetManager::PUZZLE_WIDTH),
      _gridHeight(VandrelAssetManager::PUZZLE_HEIGHT),
      _gridLength(_gridWidth * _gridHeight),
      _staticCellsTexture(Root::makeRenderCanvas()),
      _transitionImageCont(std::make_shared<kit::Sprite>()),
      _layoutOverlaps(readOverlaps()) {
    _staticCellsImage =
        std::make_shared<kit::Image>(kit::Texture::fromTexture(_staticCellsTexture, {0, 0, REGION_WIDTH, REGION_HEIGHT}));
    // The canvas holds opaque paper or black everywhere, so nothing under the grid needs blending.
    _staticCellsImage->setBlendMode("none");
    // 64 canvas pixels shrink to one unit, matching getLocalCellPosition.
    _staticCellsImage->setScale(1 / TILE_WIDTH);
    overlayScreen = makeOverlay(OVERLAY_SCREEN, "screen");
    overlayMultiply = makeOverlay(OVERLAY_MULTIPLY, "multiply");

    // Later children draw over earlier ones: clips have to cover the still paper, and the overlays
    // come last so that they shade folding paper too.
    addChild(_staticCellsImage);
    addChild(_transitionImageCont);
    if (overlayScreen) addChild(overlayScreen);
    if (overlayMultiply) addChild(overlayMultiply);
}

void PuzzleGridView::setModel(std::shared_ptr<GridModel> model) {
    if (_model) {
        // Running clips finish on the clock unseen and still sound.
        _transitionImageCont->removeChildren();
        // Otherwise the old model's events would go on painting into the new puzzle's canvas.
        eventMap.removeAllMappedEvents();
    }
    _model = std::move(model);
    if (!_model) return;

    // Theme and size have to be set before refreshAll, which stamps the tiles built here and lets
    // placeTile reject cells beyond _gridLength.
    setTheme(_model->puzzleData ? _model->puzzleData->theme() : PuzzleData::DEFAULT_THEME);
    _gridWidth = _model->width;
    _gridHeight = _model->height;
    _gridLength = _gridWidth * _gridHeight;

    eventMap.addMap(*_model, PuzzleGridMVEvent::REFRESH_ALL, kit::listen(this, &PuzzleGridView::onRefreshAll));
    eventMap.addMap(*_model, PuzzleGridMVEvent::UPDATE_CELL, kit::listen(this, &PuzzleGridView::onUpdateCell));
    eventMap.addMap(*_model, PuzzleGridMVEvent::TRANSITION_CELL_START,
                    kit::listen(this, &PuzzleGridView::onTransitionStart));
    eventMap.addMap(*_model, PuzzleGridMVEvent::FLEX_CELL, kit::listen(this, &PuzzleGridView::onFlexCell));
    refreshAll(true);
}

void PuzzleGridView::onRefreshAll() {
    // Events arriving while disabled are dropped, not queued, so the canvas keeps its picture
    // until a later event repaints it.
    if (enabled) refreshAll(false);
}

void PuzzleGridView::onUpdateCell(PuzzleGridMVEvent& event) {
    // The model's colour, not the event's: a refolded cell reports 0 and shows its end colour.
    if (enabled && _model) updateCell(event.cellNum, _model->getStaticColourAt(event.cellNum));
}

void PuzzleGridView::onTransitionStart(PuzzleGridMVEvent& event) {
    if (!enabled || !myFoldMCFactory) return;
    // A fold into a cell without paper plays the first colour's frames.
    const int index = std::max(event.colour - 1, 0);
    auto mc = myFoldMCFactory->getMCFrom(index);
    mc->setMovieRotation(event.rotation);
    mc->setDuration(event.duration);
    if (Constants::halfTheme) {
        mc->setScale(HALF_CLIP_SCALE);
        // The inner clip does the turning about its own pivot; this one only puts the frame's
        // middle, about 36.05 pixels in, on the cell's centre.
        mc->setPivotX(HALF_CLIP_PIVOT);
        mc->setPivotY(HALF_CLIP_PIVOT);
    } else {
        mc->setScale(foldMCFactory::CLIP_SCALE);
        mc->setPivotX(foldMCFactory::CLIP_PIVOT);
        mc->setPivotY(foldMCFactory::CLIP_PIVOT);
    }
    const kit::Point centre = getLocalCellPosition(event.cellNum);
    mc->setPosition(centre.x, centre.y);
    _transitionImageCont->addChild(mc);
}

void PuzzleGridView::onFlexCell(PuzzleGridMVEvent& event) {
    if (enabled) flexCell(event.cellNum);
}

std::shared_ptr<kit::Image> PuzzleGridView::makeOverlay(const char* name, const char* blendMode) const {
    auto texture = Root::texture(name);
    if (!texture) return nullptr;
    auto overlay = std::make_shared<kit::Image>(std::move(texture));
    overlay->setBlendMode(blendMode);
    overlay->setTouchable(false);
    // Half-size art is drawn at 2 / 64 instead of 1 / 64 and so covers the same cells.
    overlay->setScale((Constants::halfOverlay ? 2 : 1) / TILE_WIDTH);
    return overlay;
}

void PuzzleGridView::setTheme(const std::string& theme) {
    // An unknown theme leaves both lists empty; placeTile then finds no tile for any colour and
    // nothing is stamped.
    const auto record = ColourTheme::findTheme(theme);
    _staticTextures = record ? ColourTheme::getStaticTextures(*record).value_or(ColourTheme::Textures{})
                             : ColourTheme::Textures{};
    _foldingTextures = record ? ColourTheme::getFoldingTextureGroups(*record) : std::vector<ColourTheme::Textures>{};

    _tiles.clear();
    for (const auto& texture : _staticTextures) {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) {
            // The empty slot keeps later tiles at index colour − 1.
            _tiles.push_back(nullptr);
            continue;
        }
        auto tile = std::make_shared<kit::Image>(texture);
        tile->setSmoothing(true);
        tile->setPivotX(texture->width() / 2);
        tile->setPivotY(texture->height() / 2);
        const double growth = Constants::halfTheme ? HALF_THEME_GROWTH : 1;
        // With the default overlaps a 130-pixel texture gets 65 / 130 = 0.5; a 32-pixel half-size
        // one gets 65 / 32 · 1.01 and ends about 65.65 pixels wide.
        tile->setScaleX((TILE_WIDTH + _layoutOverlaps.width) / texture->width() * growth);
        tile->setScaleY((TILE_WIDTH + _layoutOverlaps.height) / texture->height() * growth);
        _tiles.push_back(std::move(tile));
    }
    myFoldMCFactory = std::make_shared<foldMCFactory>(_foldingTextures);
}

// Colours count from 1, so 0 means no tile and gives null, as does a cell outside the grid. Each
// colour has a single shared image that is moved on every call: use the result before asking for
// that colour again.
kit::Image* PuzzleGridView::placeTile(int cell, int colour) {
    if (cell < 0 || cell >= _gridLength || colour < 1 || colour > static_cast<int>(_tiles.size())) return nullptr;
    kit::Image* tile = _tiles[static_cast<std::size_t>(colour - 1)].get();
    if (!tile) return nullptr;
    const kit::Point centre = getLocalCellPosition(cell);
    // Cell 1 of the top row has its centre at −0.5 + 64 · 1.5 = 95.5, so its 65-pixel tile spans
    // 63 to 128 and laps one pixel over cell 0.
    tile->setPosition(_layoutOverlaps.x + TILE_WIDTH * centre.x, _layoutOverlaps.y + TILE_WIDTH * centre.y);
    return tile;
}

void PuzzleGridView::refreshAll(bool first) {
    if (!_model) return;
    std::vector<kit::MeshBatch> batches(_tiles.size());
    for (int cell = 0; cell < _gridLength; ++cell) {
        const int colour = _model->getStaticColourAt(cell);
        if (const kit::Image* tile = placeTile(cell, colour)) batches[static_cast<std::size_t>(colour - 1)].addImage(*tile);
    }
    // Colour order puts the higher colour on top where tiles overlap.
    _staticCellsTexture->drawBundled([&] {
        // Only a new model's first refresh blacks out the canvas, wiping the previous puzzle's
        // paper; later ones paint over what is there.
        if (first) {
            kit::Quad black(REGION_WIDTH, REGION_HEIGHT, NO_PAPER);
            _staticCellsTexture->draw(black);
        }
        for (auto& batch : batches) {
            if (batch.numQuads() > 0) _staticCellsTexture->draw(batch);
        }
    });
}

void PuzzleGridView::updateCell(int cell, int colour) {
    if (!_model) return;
    if (kit::Image* tile = placeTile(cell, colour)) _staticCellsTexture->draw(*tile);
}

void PuzzleGridView::flexCell(int cell) {
    auto indent = std::make_shared<IndentView>();
    indent->setPivotX(INDENT_PIVOT);
    indent->setPivotY(INDENT_PIVOT);
    // 64 points at 1 / 64 make the shadow exactly one cell wide.
    indent->setScale(1 / TILE_WIDTH);
    const kit::Point centre = getLocalCellPosition(cell);
    indent->setPosition(centre.x, centre.y);
    _transitionImageCont->addChild(indent);

    Root::playSound(FLEX_SOUND);
}

kit::Point PuzzleGridView::getLocalCellPosition(int cell) const {
    const int width = std::max(_gridWidth, 1);
    // Cells run row by row: in a grid 5 wide, cell 7 is column 2, row 1, with its centre at (2.5,
    // 1.5). The minimum width of 1 avoids dividing by zero.
    return {0.5 + cell % width, 0.5 + cell / width};
}

// Hidden, not removed: running clips still sound and end on the clock, and effects added later
// stay unseen too.
void PuzzleGridView::ditchFoldingAnims() { _transitionImageCont->setVisible(false); }

std::shared_ptr<kit::RenderTexture> PuzzleGridView::disposeGetTexture() {
    setPosition(0, 0);
    setRotation(0);
    // This image shows the very canvas about to be drawn on, whose paper is already in place; only
    // the clips and overlays remain to be added.
    _staticCellsImage->removeFromParent();
    // One unit becomes one canvas pixel.
    setScale(TILE_WIDTH);
    _staticCellsTexture->draw(*this);
    auto canvas = _staticCellsTexture;
    dispose();
    return canvas;
}

void PuzzleGridView::dispose() {
    // Listeners go first, so no model event reaches a view already losing its parts.
    eventMap.removeAllMappedEvents();
    if (myFoldMCFactory) myFoldMCFactory->dispose();
    // Clips still running when the pool goes dispose themselves at their end.
    myFoldMCFactory.reset();
    _model.reset();
    kit::Sprite::dispose();
}

}  // namespace pelk
