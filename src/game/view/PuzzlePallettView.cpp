/*
 * Shows a strip of colour slots and reports touches on it. A theme change draws the strip into the
 * shared canvas at once; after a delay, riseIn cuts one image per slot from that drawing and
 * slides them up in turn, and the end of the last slide creates the corner clips and folds the
 * current one. A touch just sends a press event: the corner moves when the model reports its
 * changed colour. The drop-out takes the slots out of their holder and lets them fall. Slots and
 * corners are indexed from 0, colours from 1, with 0 meaning none.
 */
#include "game/view/PuzzlePallettView.h"

#include <algorithm>
#include <cmath>

#include "game/data/ColourTheme.h"
#include "game/data/LayoutData.h"
#include "game/data/ThemeData.h"
#include "game/events/PuzzlePallettMVEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/ReversibleClip.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/input/TouchEvent.h"
#include "kit/render/RenderTexture.h"

namespace pelk {

namespace {

constexpr const char* LAYOUT_NAME = "PuzzlePalette";
// The strip is drawn no wider than the narrowest canvas, and scaled up to a wider strip.
constexpr double CANVAS_WIDTH = CanvasRegions::MIN_SIDE;
// Slots are whole units wide; this slight stretch of their holder makes up the fractions lost, so the slots
// still span the strip.
constexpr double HOLDER_STRETCH = 1.004;
// Slots wait at this y and rise to 0.
constexpr double SLOT_START_Y = 600;
constexpr double RISE_SECONDS = 0.75;
constexpr double DROP_SECONDS = 0.6;
constexpr double SLOT_STAGGER_SECONDS = 0.1;
constexpr double CORNER_DROP_Y = 300;
constexpr double CORNER_FPS = 24;
constexpr double CORNER_VOLUME = 0.55;
constexpr const char* CORNER_FRAMES_PREFIX = "palette_fold_0";
constexpr const char* CORNER_SOUND_GROUP = "fold_corner";


// "<stem>_0" + slot, or the first slot's shading when the theme has more slots than shadings.
std::shared_ptr<kit::Texture> findShading(const std::string& stem, int slot) {
    // Slots count from 1 here: slot 2 of "palleteStripScreen" looks for "palleteStripScreen_02".
    // When the fallback is missing too, the result is null and the caller leaves the shading out.
    if (auto found = Root::texture(stem + "_0" + std::to_string(slot))) return found;
    return Root::texture(stem + "_01");
}

// The whole strip is widened a touch for three and five colours; other counts keep the scale they have.
void stretchForColours(kit::DisplayObject& view, int numColours) {
    if (numColours == 3) view.setScaleX(1.001);
    if (numColours == 4) view.setScaleX(1);
    if (numColours == 5) view.setScaleX(1.0025);
}

}  // namespace

PuzzlePallettView::PuzzlePallettView() : _staticPaletteImage(std::make_shared<kit::Sprite>()) {
    auto cell = std::make_shared<LayoutItem>();
    if (const auto layout = Root::layout(LAYOUT_NAME)) {
        if (auto item = layout->item("cell")) cell = item;
    }
    AutoSizer::instance().applyOnce(cell, "pallet_cells");
    // A copy, so later changes to the layout's item do not reach this view.
    _cellLayout = *cell;
    const double width = _cellLayout.width;
    // A strip 1.5 times as wide as the canvas gives 1.5; one that fits keeps the scale of 1.
    if (width > CANVAS_WIDTH) chosenWidthScale = width / CANVAS_WIDTH;
    // The region refers to the canvas instead of copying it, so what drawStrip paints later shows
    // through it. Without a canvas it stays null, and both drawStrip and riseIn then produce no
    // slots.
    if (const auto& canvas = Root::makeRenderCanvas()) {
        _visibleTexture =
            kit::Texture::fromTexture(canvas, {0, CANVAS_TOP, std::min(width, CANVAS_WIDTH), _cellLayout.height});
    }
    _staticPaletteImage->setVisible(false);
    _staticPaletteImage->setScaleX(chosenWidthScale * HOLDER_STRETCH);
    addChild(_staticPaletteImage);
    eventMap.addMap(*this, kit::TouchEvent::TOUCH, kit::listen(this, &PuzzlePallettView::onTouch));
}

void PuzzlePallettView::setModel(std::shared_ptr<PuzzlePallettModel> model) {
    // Removal and registration use the same listener, so the one taken off the earlier model is
    // the one that was added.
    const auto listener = kit::listen(this, &PuzzlePallettView::onChangedColour);
    if (_model && _model != model) eventMap.removeMap(*_model, PuzzlePallettMVEvent::CHANGED_COLOUR, listener);
    _model = std::move(model);
    // Null just unbinds: the theme, slots and corners stay as they are.
    if (!_model) return;
    setTheme(_model->theme);
    eventMap.addMap(*_model, PuzzlePallettMVEvent::CHANGED_COLOUR, listener);
}

// A change reported by the model is heard; the fold after a rise-in passes false and stays silent.
void PuzzlePallettView::onChangedColour(PuzzlePallettMVEvent& event) { setSelectedColour(event.colour, true); }

void PuzzlePallettView::onTouch(kit::TouchEvent& event) {
    const auto touch = event.getTouch(this, kit::Touch::BEGAN);
    // No colours means no slot width, which also keeps the division below from running on zero.
    const double slotWidth = _numColours > 0 ? _cellLayout.width / _numColours : 0;
    if (!touch || slotWidth <= 0) return;
    const double x = touch->getLocation(this).x;
    PuzzlePallettVCEvent press(PuzzlePallettVCEvent::PRESS_PALLETT);
    // On a strip 800 wide with four colours, x = 450 gives 1 + floor(2.25) = 3. The clamp catches
    // the edges: x = 800 would give 5 and becomes 4, and a slightly negative x becomes 1.
    press.colour = std::clamp(1 + static_cast<int>(std::floor(x / slotWidth)), 1, _numColours);
    dispatchEvent(press);
}

void PuzzlePallettView::onRiseInComplete() {
    // The corners of an earlier theme have unfolded by now; the new ones replace them.
    for (const auto& clip : _cellFolds) {
        kit::Juggler::instance().remove(clip.get());
        clip->removeFromParent(true);
    }
    _cellFolds.clear();
    // Made after the slots have landed, so the corners do not hang over empty places during the
    // rise.
    makeCornerClips();
    if (!_model) return;
    const int current = _model->currentColour;
    // The new theme may have fewer colours than the one picked: colour 5 under a four-colour theme
    // sends a press for 4, just as a touch would, and the corner folds once the model reports the
    // change.
    if (current > _numColours) {
        PuzzlePallettVCEvent press(PuzzlePallettVCEvent::PRESS_PALLETT);
        press.colour = _numColours;
        dispatchEvent(press);
    } else {
        setSelectedColour(current, false);
    }
}

void PuzzlePallettView::setTheme(const std::string& name) {
    // An unknown name shows the default theme; the record keeps its own name.
    auto theme = ColourTheme::findTheme(name);
    // Compared by the name of the theme found, so two unknown names that both lead to the default
    // do not restart the animation.
    if (!theme || (_theme && _theme->name == theme->name)) return;
    _theme = std::move(theme);
    _numColours = _theme->numColours;
    _colourTextures = ColourTheme::getPallettTextures(*_theme);
    // The old corners unfold during the delay and are removed when the next rise-in completes.
    for (const auto& clip : _cellFolds) clip->playBackwards();
    // Needs the colour count and textures set above. Slots still on screen are cut from the same
    // canvas area, so they show the new drawing until riseIn replaces them.
    drawStrip();
    stretchForColours(*this, _numColours);
    // A newer theme replaces a rise-in that has not begun.
    _riseInCall = kit::Juggler::instance().delayCall([this] { riseIn(); }, RISE_IN_DELAY_SECONDS, guard());
}

void PuzzlePallettView::setSelectedColour(int colour, bool playSound) {
    for (std::size_t i = 0; i < _cellFolds.size(); ++i) {
        // Compared as signed numbers: colour 0 gives −1, which matches no corner, so all of them
        // unfold.
        if (static_cast<int>(i) == colour - 1) {
            _cellFolds[i]->play();
        } else {
            _cellFolds[i]->playBackwards();
        }
    }
    if (playSound) playCornerSound();
}

double PuzzlePallettView::getColourXCoord(int colour) const {
    if (_numColours <= 0) return 0;
    // With a width of 800 and four colours, colour 1 is centred at 100 and colour 3 at 500.
    return _cellLayout.width / _numColours * (colour - 0.5);
}

void PuzzlePallettView::animateColoursOut(double wholeDelay) {
    // A rise-in due later would raise slots that are already gone.
    _riseInCall = {};
    _staticPaletteImage->setVisible(false);
    removeChild(_staticPaletteImage.get());
    // Stops slots that are still rising, so they are not moved by two tweens at once and the end
    // of the rise cannot create new corners.
    currentTweens.clear();

    auto& juggler = kit::Juggler::instance();
    const auto dropAway = [&](const std::shared_ptr<kit::DisplayObject>& object, double toY, double delay) {
        std::weak_ptr<kit::DisplayObject> weak = object;
        auto tween = juggler.tween(object, DROP_SECONDS, {{"y", toY}}, kit::Transitions::EASE_IN);
        // Holds the object weakly, so the callback does not itself keep it alive.
        tween->setDelay(delay).onComplete([weak] {
            if (auto dropped = weak.lock()) dropped->removeFromParent(true);
        });
        _dropOutTweens.emplace_back(tween);
    };
    // Back to front as the holder had them, so that slot 0 stays on top.
    const kit::Matrix holder = _staticPaletteImage->transformationMatrix();
    for (int i = static_cast<int>(_slots.size()) - 1; i >= 0; --i) {
        const auto& slot = _slots[i];
        if (slot->parent() != _staticPaletteImage.get()) continue;
        // Folds the holder's stretch into the slot's own matrix, so the slot does not jump when
        // its parent changes: under a holder scale of 1.004, a slot at x 200 moves to 200.8, where
        // it was already seen.
        slot->setTransformationMatrix(slot->transformationMatrix().then(holder));
        addChild(slot);
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // With the default delay, slot 0 starts falling at 2.8 seconds and slot 2 at 3.0.
        dropAway(_slots[i], _cellLayout.height, wholeDelay + SLOT_STAGGER_SECONDS * i);
    }
    for (std::size_t i = 0; i < _cellFolds.size(); ++i) {
        const auto& clip = _cellFolds[i];
        // A corner that has dropped already stays gone.
        if (clip->parent() != this) continue;
        // Added again to bring it above the slots, which have just become children of this view.
        // It shares its slot's delay, so the two leave together.
        addChild(clip);
        clip->playBackwards();
        dropAway(clip, CORNER_DROP_Y, wholeDelay + SLOT_STAGGER_SECONDS * i);
    }
    // The falling slots are now held as children of the view until their tweens remove them.
    _slots.clear();
}

void PuzzlePallettView::drawStrip() {
    // The canvas the strip's region was cut from.
    const auto canvas =
        _visibleTexture ? std::dynamic_pointer_cast<kit::RenderTexture>(_visibleTexture->parent()) : nullptr;
    if (!canvas || _numColours <= 0) return;
    const double height = _cellLayout.height;
    // Measured on the canvas, which can be narrower than the strip on screen.
    const double slotWidth = _visibleTexture->width() / _numColours;
    auto group = std::make_shared<kit::Sprite>();
    const auto addShading = [&](const std::string& stem, int slot, const kit::Image& square, const char* blendMode) {
        const auto picture = findShading(stem, slot);
        if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
        auto shading = std::make_shared<kit::Image>(picture);
        // The larger ratio makes the picture cover the whole square without distortion: for a 200
        // wide square, a strip 150 high and a 100 by 100 picture, that is max(2, 1.5) = 2. Any
        // excess width goes to the left.
        shading->setScale(std::max(square.width() / picture->width(), height / picture->height()));
        shading->setPosition(square.x() + square.width() - shading->width(), 0);
        shading->setBlendMode(blendMode);
        group->addChild(shading);
    };
    // From the last slot to the first, so that each square's overhang lies under its left neighbour.
    for (int k = _numColours - 1; k >= 0; --k) {
        const auto squareTexture =
            k < static_cast<int>(_colourTextures.size()) ? _colourTextures[k] : std::shared_ptr<kit::Texture>{};
        // A slot without a texture is skipped and keeps whatever the canvas held there.
        if (!squareTexture || squareTexture->height() <= 0) continue;
        auto square = std::make_shared<kit::Image>(squareTexture);
        const double h = squareTexture->height();
        // Takes the texture to be as wide as it is high. With slots 100 wide, a strip 150 high and
        // h = 50, the scale is max(3, 2) = 3; the square for k = 1 is then 150 wide and starts at
        // 200 − 150 = 50, and its left half-slot is covered by the square drawn next.
        square->setScale(std::max(height / h, slotWidth / h));
        square->setSmoothing(false);
        square->setPosition(slotWidth * (k + 1) - square->width(), 0);
        group->addChild(square);
        // Shadings follow their own square directly, so the next square to the left covers their
        // overhang as well.
        addShading("palleteStripMultiply", k + 1, *square, "multiply");
        addShading("palleteStripScreen", k + 1, *square, "screen");
    }
    // Moves the drawing down to the palette's rows; without it the strip would paint over the
    // grid's region.
    const kit::Matrix atStrip = kit::Matrix::translation(0, CANVAS_TOP);
    canvas->draw(*group, &atStrip);
    group->dispose();
}

void PuzzlePallettView::riseIn() {
    _riseInCall = {};
    currentTweens.clear();
    _staticPaletteImage->removeChildren(0, -1, true);
    _slots.clear();
    _staticPaletteImage->setVisible(true);
    if (_numColours <= 0 || !_visibleTexture) return;

    const double height = _cellLayout.height;
    // Divided by chosenWidthScale because the holder multiplies by it again. A width of 1000 with
    // three colours gives 333 each, 999 together, and the holder's stretch brings that to about
    // 1003.
    const double shownWidth = std::floor(_cellLayout.width / _numColours / chosenWidthScale);
    const double slotWidth = _visibleTexture->width() / _numColours;
    auto& juggler = kit::Juggler::instance();
    for (int i = 0; i < _numColours; ++i) {
        auto image = std::make_shared<kit::Image>(
            kit::Texture::fromTexture(_visibleTexture, {i * slotWidth, 0, slotWidth, height}));
        image->setWidth(shownWidth);
        image->setHeight(height);
        auto slot = std::make_shared<kit::Sprite>();
        slot->addChild(image);
        slot->setPosition(shownWidth * i, SLOT_START_Y);
        // Hidden until its own tween starts, so a slot waiting its turn is not seen at the
        // starting height.
        slot->setVisible(false);
        std::weak_ptr<kit::Sprite> weak = slot;
        auto tween = juggler.tween(slot, RISE_SECONDS, {{"y", 0}}, kit::Transitions::EASE_OUT);
        tween->setDelay(SLOT_STAGGER_SECONDS * i).onStart([weak] {
            if (auto shown = weak.lock()) shown->setVisible(true);
        });
        // Only this callback uses the view itself, so it alone is tied to the view's guard; the
        // others touch nothing but their slot.
        if (i == _numColours - 1) tween->setOwner(guard()).onComplete([this] { onRiseInComplete(); });
        currentTweens.emplace_back(tween);
        _slots.push_back(std::move(slot));
    }
    // Added from last to first, so slot 0 ends up on top, the order the drop-out keeps.
    for (int i = _numColours - 1; i >= 0; --i) _staticPaletteImage->addChild(_slots[i]);
}

void PuzzlePallettView::makeCornerClips() {
    std::shared_ptr<LayoutItem> corner;
    if (const auto layout = Root::layout(LAYOUT_NAME)) corner = layout->item("corner");
    if (!corner) corner = std::make_shared<LayoutItem>();
    AutoSizer::instance().applyOnce(corner, "cornerLayout");
    const auto frames =
        Root::textures(CORNER_FRAMES_PREFIX);
    const double width = _cellLayout.width;
    for (int i = 0; i < _numColours; ++i) {
        auto clip = std::make_shared<ReversibleClip>(frames, CORNER_FPS);
        clip->setScaleX(corner->scaleX);
        clip->setScaleY(corner->scaleY);
        clip->setPivotX(corner->x);
        clip->setPivotY(corner->y);
        AutoSizer::instance().applyOnce(clip, "corner");
        // Comes after scaling, as the clip's width depends on it. On an 800 wide strip with four
        // colours, a clip 60 wide for slot 0 goes to 200 − 60 = 140, against the slot's right
        // edge.
        clip->setPosition(width * (i + 1) / _numColours - clip->width(), -1);
        // Rests until setSelectedColour plays it forwards or backwards.
        clip->stop();
        clip->setLoop(false);
        // The juggler advances the clip, so whoever drops the clip must take it off there too, as
        // onRiseInComplete and dispose do.
        kit::Juggler::instance().add(clip);
        addChild(clip);
        _cellFolds.push_back(std::move(clip));
    }
}

void PuzzlePallettView::playCornerSound() {
    const auto group = SoundManager::instance().getSoundGroup(CORNER_SOUND_GROUP);
    // A missing group or an empty pick just means silence.
    if (!group) return;
    if (auto sound = group->getRandomSound()) SoundManager::playSoundFX(sound, 0, 0, CORNER_VOLUME);
}

// Clips, listeners and timed calls are cancelled before the children are disposed, so nothing
// scheduled can reach a view already torn down.
void PuzzlePallettView::dispose() {
    for (const auto& clip : _cellFolds) kit::Juggler::instance().remove(clip.get());
    setModel(nullptr);
    eventMap.removeAllMappedEvents();
    _riseInCall = {};
    currentTweens.clear();
    _dropOutTweens.clear();
    // After a drop-out the holder is no longer a child.
    if (_staticPaletteImage->parent() != this) _staticPaletteImage->dispose();
    kit::Sprite::dispose();
}

}  // namespace pelk
