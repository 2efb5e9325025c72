#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/CanvasRegions.h"
#include "game/data/LayoutItem.h"
#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"

namespace kit {
class Texture;
class TouchEvent;
}  // namespace kit

namespace pelk {

class PuzzlePallettModel;
class PuzzlePallettMVEvent;
class ReversibleClip;
class ThemeData;

// The palette strip: one slot per colour of the theme shown, the picked one with its corner folded over. Its
// picture is drawn once per theme into the rows of Root::renderCanvas below the grid's region, and the slots on
// screen are images cut from there. Made and placed by the area view, which owns it; bound to the palette model
// by the grid controller. Sends "onPressPallett" (PuzzlePallettVCEvent) on itself when a touch begins on it.
//
// Everything timed runs on the juggler and is held in handles, one field per purpose; dispose cancels it all.
class PuzzlePallettView : public kit::Sprite {
public:
    // The grid owns the canvas rows above.
    static constexpr double CANVAS_TOP = CanvasRegions::PALETTE_TOP;
    static constexpr double RISE_IN_DELAY_SECONDS = 0.82;
    static constexpr double DEFAULT_DROP_OUT_DELAY_SECONDS = 2.8;

    PuzzlePallettView();

    // Rebinding to the model already bound keeps its listener; another model (or none) takes the view off the
    // earlier one, so a disposed view never hears its model again.
    void setModel(std::shared_ptr<PuzzlePallettModel> model);
    // The theme already shown does nothing. Draws the strip at once and raises the slots RISE_IN_DELAY_SECONDS
    // later.
    void setTheme(const std::string& name);
    // Folds that colour's corner and unfolds the others (colour 0: all unfold).
    void setSelectedColour(int colour, bool playSound = true);
    // The centre of the colour's slot across the strip, in the view's own frame; y 0 is the strip's edge.
    double getColourXCoord(int colour) const;
    // Drops the slots and corners, the leftmost first, after the delay.
    void animateColoursOut(double wholeDelay = DEFAULT_DROP_OUT_DELAY_SECONDS);
    void dispose() override;

    // c: 1, or W / CanvasRegions::MIN_SIDE when the strip is wider than the canvas.
    double chosenWidthScale = 1;

    const std::shared_ptr<PuzzlePallettModel>& model() const { return _model; }
    const std::shared_ptr<ThemeData>& theme() const { return _theme; }
    int numColours() const { return _numColours; }
    double stripWidth() const { return _cellLayout.width; }
    double stripHeight() const { return _cellLayout.height; }
    const std::shared_ptr<kit::Texture>& visibleTexture() const { return _visibleTexture; }
    const std::shared_ptr<kit::Sprite>& staticPaletteImage() const { return _staticPaletteImage; }
    const std::vector<std::shared_ptr<kit::Sprite>>& slots() const { return _slots; }
    const std::vector<std::shared_ptr<ReversibleClip>>& cellFolds() const { return _cellFolds; }

private:
    void onChangedColour(PuzzlePallettMVEvent& event);
    void onTouch(kit::TouchEvent& event);

    void drawStrip();
    void riseIn();
    void onRiseInComplete();
    void makeCornerClips();
    void playCornerSound();

    std::shared_ptr<PuzzlePallettModel> _model;
    std::shared_ptr<ThemeData> _theme;
    int _numColours = 0;
    std::vector<std::shared_ptr<kit::Texture>> _colourTextures;
    LayoutItem _cellLayout;
    std::shared_ptr<kit::Texture> _visibleTexture;
    std::shared_ptr<kit::Sprite> _staticPaletteImage;
    // Slot i's container, while it is shown.
    std::vector<std::shared_ptr<kit::Sprite>> _slots;
    // Empty until the end of the first rise-in.
    std::vector<std::shared_ptr<ReversibleClip>> _cellFolds;
    kit::DelayedCallHandle _riseInCall;
    std::vector<kit::TweenHandle> currentTweens;
    std::vector<kit::TweenHandle> _dropOutTweens;
    EventMap eventMap;
};

}  // namespace pelk
