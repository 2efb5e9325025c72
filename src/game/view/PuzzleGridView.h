#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/CanvasRegions.h"
#include "game/utils/EventMap.h"
#include "kit/display/Point.h"
#include "kit/display/Rectangle.h"
#include "kit/display/Sprite.h"

namespace kit {
class Image;
class RenderTexture;
class Texture;
}  // namespace kit

namespace pelk {

class GridModel;
class PuzzleGridMVEvent;
class foldMCFactory;

// The grid on screen, one unit per cell: still cells are tiles drawn into the grid's region of the shared canvas
// (Root::renderCanvas) and shown through one image of it; over them run the fold clips and press shadows, then
// the two paper overlays. Made and owned by the puzzle area view; it holds its bound model and its clip pool,
// and listens to the model through its EventMap.
class PuzzleGridView : public kit::Sprite {
public:
    // Canvas pixels per cell, and the grid's region of the canvas.
    static constexpr double TILE_WIDTH = CanvasRegions::TILE_SIDE;
    static constexpr double REGION_WIDTH = CanvasRegions::GRID_WIDTH;
    static constexpr double REGION_HEIGHT = CanvasRegions::GRID_HEIGHT;
    static constexpr const char* OVERLAY_SCREEN = "overlayScreen";
    static constexpr const char* OVERLAY_MULTIPLY = "overlayMultiply";
    static constexpr const char* FLEX_SOUND = "fold_next_5";
    static constexpr const char* LAYOUT = "PuzzleSession";
    static constexpr const char* OVERLAPS_ITEM = "overlaps";

    // Reads the overlaps from the fixed layout and takes the canvas, making it when it does not exist yet.
    PuzzleGridView();

    // Takes the running clips out of view, binds the model, takes its puzzle's theme and redraws from black.
    void setModel(std::shared_ptr<GridModel> model);
    // The theme's still squares and fold frames, and a new clip pool in place of the previous one.
    void setTheme(const std::string& theme);
    // Redraws every cell; with first, the grid's region is cleared to black before.
    void refreshAll(bool first = false);
    // Draws one cell's tile over its neighbours' edges; a colour without a tile (0 or beyond the theme) draws
    // nothing, so the old tile stays.
    void updateCell(int cell, int colour);
    // Starts a press shadow on the cell.
    void flexCell(int cell);
    // The cell's centre in view units.
    kit::Point getLocalCellPosition(int cell) const;
    // Hides the running clips and shadows; they run on, sound and go back to their pools.
    void ditchFoldingAnims();
    // Bakes the clips (unless hidden) and both overlays into the canvas over the tiles, disposes the view and
    // returns the canvas.
    std::shared_ptr<kit::RenderTexture> disposeGetTexture();
    // Drops the registrations, disposes the pool's idle clips and the view's children.
    void dispose() override;

    const std::shared_ptr<GridModel>& model() const { return _model; }
    const std::shared_ptr<kit::Sprite>& transitionContainer() const { return _transitionImageCont; }
    const std::shared_ptr<foldMCFactory>& foldFactory() const { return myFoldMCFactory; }
    const kit::Rectangle& layoutOverlaps() const { return _layoutOverlaps; }

    // While false every event of the model is ignored; the fold-down clears it.
    bool enabled = true;
    // Null when the asset manager has no texture of the name.
    std::shared_ptr<kit::Image> overlayScreen;
    std::shared_ptr<kit::Image> overlayMultiply;

private:
    void onUpdateCell(PuzzleGridMVEvent& event);
    void onTransitionStart(PuzzleGridMVEvent& event);
    void onFlexCell(PuzzleGridMVEvent& event);
    void onRefreshAll();

    std::shared_ptr<kit::Image> makeOverlay(const char* name, const char* blendMode) const;
    // The tile of a colour placed on a cell, or null when the colour has none.
    kit::Image* placeTile(int cell, int colour);

    std::shared_ptr<GridModel> _model;
    int _gridWidth = 0;
    int _gridHeight = 0;
    int _gridLength = 0;
    std::shared_ptr<kit::RenderTexture> _staticCellsTexture;
    std::shared_ptr<kit::Image> _staticCellsImage;
    std::shared_ptr<kit::Sprite> _transitionImageCont;
    std::vector<std::shared_ptr<kit::Texture>> _staticTextures;
    std::vector<std::vector<std::shared_ptr<kit::Texture>>> _foldingTextures;
    // One prepared tile per colour of the theme, by colour − 1; null where the atlas lacks the square.
    std::vector<std::shared_ptr<kit::Image>> _tiles;
    std::shared_ptr<foldMCFactory> myFoldMCFactory;
    kit::Rectangle _layoutOverlaps;
    EventMap eventMap;
};

}  // namespace pelk
