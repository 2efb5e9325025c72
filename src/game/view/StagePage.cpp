/*
 * Builds a stage's page as a tree of named display objects and later changes it by looking those
 * names up again. The constructor fills one cached batch with a place per puzzle, and each place
 * gets its slot, thumbnail, label and, if earned, a result icon. New results go through the same
 * icon drawing as the first ones, with or without a fade. The tutorial cover lies beside the
 * batch, not in it, and copies the thumbnails' transforms. Running fades are kept as handles in
 * the page, which must be dropped before the children are disposed of.
 */
#include "game/view/StagePage.h"

#include <algorithm>
#include <numbers>

#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/ThumbnailCache.h"
#include "kit/anim/Juggler.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/input/TouchEvent.h"
#include "kit/text/TextField.h"

namespace pelk {

namespace {

// Layout rotations are in degrees and display objects take radians, so -90 * DEGREES is a quarter
// turn.
constexpr double DEGREES = std::numbers::pi / 180;

constexpr const char* EMPTY_TEXTURE = "levelSelectEmpty";
constexpr const char* EMPTY_AUTO_ITEM = "puzzleEmptyImage";
constexpr const char* RENDER_ITEM = "puzzleRender";
constexpr const char* SCORE_ITEM = "puzzleScore";
constexpr const char* SCORE_TEXT_OFFSET_ITEM = "scoreTextOffset";
constexpr const char* PASSED_TEXTURE = "iconDiaOK";
constexpr const char* PERFECT_TEXTURE = "iconDiaPerfect";

// The move count sits in a box of its own below and left of the place's centre, over the diamond.
constexpr double LABEL_SIZE = 80;
// With a box of 80, the field runs from -43 to 37 across and from 37 to 117 down, before the
// layout's offset is added.
constexpr double LABEL_X = -43;
constexpr double LABEL_Y = 37;
constexpr double LABEL_FONT_SIZE = 10;
constexpr std::uint32_t LABEL_COLOUR = 0xF5F2DE;
constexpr std::uint32_t COVER_COLOUR = 0xFFFFFF;

}  // namespace

// The base class is initialised before the members, so it reads the layout pointer before the move
// empties the parameter.
StagePage::StagePage(const StageData& data, std::shared_ptr<const LayoutData> tableLayout,
                     const kit::Listener& onTouchPuzzle)
    : MenuPage(tableLayout.get(), data.name), _tableLayout(std::move(tableLayout)) {
    // Nine places of four textures each would cost a draw call per picture; drawn once into one texture, a page
    // costs one.
    auto batch = std::make_shared<kit::CachedSprite>();
    // menuBatch(), and through it place(), finds the batch by this name, as does setVisible().
    batch->setName(MENU_BATCH);
    addChild(batch);
    for (std::size_t k = 0; k < data.puzzles.size(); ++k) {
        const std::string& name = data.puzzles[k];
        auto puzzle = name.empty() ? nullptr : Root::puzzle(name);
        // A gap: the other places keep their item numbers.
        if (!puzzle) continue;
        // Passes the position in the stage, not a count of places made: if the second puzzle is
        // missing, the third still uses "puzzle3".
        addPlace(*batch, *puzzle, static_cast<int>(k), onTouchPuzzle);
    }
}

std::shared_ptr<kit::DisplayObject> StagePage::drawResultIcon(Reward reward) {
    if (reward == Reward::PASSED) return std::make_shared<kit::Image>(texture(PASSED_TEXTURE));
    if (reward == Reward::PERFECT) return std::make_shared<kit::Image>(texture(PERFECT_TEXTURE));
    return nullptr;
}

// Children are added from back to front: slot, thumbnail, label. An icon added later by drawIcon()
// would cover the label, which is why that method raises the label again.
void StagePage::addPlace(kit::DisplayObjectContainer& batch, const PuzzleData& puzzle, int index,
                         const kit::Listener& onTouchPuzzle) {
    auto place = std::make_shared<kit::Sprite>();
    place->setName(PLACE_PREFIX + puzzle.name);
    batch.addChild(place);
    // Layout items are numbered from 1, so index 0 reads "puzzle1"; the place itself is named
    // after its puzzle, which is what place() searches for.
    const std::string placeItem = PLACE_PREFIX + std::to_string(index + 1);
    if (auto item = _tableLayout ? _tableLayout->item(placeItem) : nullptr) item->applyTo(*place);
    AutoSizer::instance().addElement(place, placeItem, true);

    auto empty = std::make_shared<kit::Image>(texture(EMPTY_TEXTURE));
    // The pivot in the middle makes the quarter turn below spin the slot on the spot.
    empty->setPivotX(empty->width() / 2);
    empty->setPivotY(empty->height() / 2);
    empty->setRotation(-90 * DEGREES);
    // All slots share one listener, so the name is what tells it which puzzle was touched.
    empty->setName(puzzle.name);
    empty->addEventListener(kit::TouchEvent::TOUCH, onTouchPuzzle);
    place->addChild(empty);
    AutoSizer::instance().addElement(empty, EMPTY_AUTO_ITEM, true);

    // Without a thumbnail the place still works as an empty slot, and the tutorial cover passes
    // over it.
    if (auto thumbnail = ThumbnailCache::instance().getThumbForPuzzle(puzzle.name)) {
        const auto item = _tableLayout ? _tableLayout->item(RENDER_ITEM) : nullptr;
        auto render = std::make_shared<kit::Image>(thumbnail);
        render->setName(RENDER);
        // The pivot is the cell's centre, not the picture's: the picture is two units narrower than its cell.
        render->setPivotX(item ? item->width / 2 : 0);
        render->setPivotY(item ? item->height / 2 : 0);
        // The layout's turn is added to the slot's own quarter turn: an item rotated by 15 gives
        // -75 degrees.
        render->setRotation((-90 + (item ? item->rotation : 0)) * DEGREES);
        render->setScale(THUMBNAIL_SCALE);
        if (item) render->setPosition(item->x, item->y);
        // Lets the tap through to the slot underneath, which holds the listener.
        render->setTouchable(false);
        place->addChild(render);
        AutoSizer::instance().addElement(render, RENDER_ITEM, true);
        AutoSizer::instance().removeElement(render);
    }

    // The count and the diamond lie over the slot's lower part, which must still take the tap.
    auto label = std::make_shared<kit::Sprite>();
    label->setName(LABEL);
    label->setTouchable(false);
    auto field = std::make_shared<kit::TextField>(LABEL_SIZE, LABEL_SIZE, "", Root::HEAVY_FONT, LABEL_FONT_SIZE,
                                                  LABEL_COLOUR, true);
    // The field has the same name as the sprite around it, so drawIcon() looks up LABEL twice, one
    // level down each time.
    field->setName(LABEL);
    double x = LABEL_X;
    double y = LABEL_Y;
    if (auto offset = _tableLayout ? _tableLayout->item(SCORE_TEXT_OFFSET_ITEM) : nullptr) {
        // The layout moves the label relative to the default: an offset of 3 puts it at -40.
        x += offset->x;
        y += offset->y;
    }
    field->setPosition(x, y);
    label->addChild(field);
    place->addChild(label);

    // Despite its name, the result is used as a number: it is compared with the puzzle's gold and
    // silver limits and shown as the move count.
    const int best = GameState::instance().isLevelDone(puzzle.name);
    const Reward reward = rewardForBest(best, puzzle.gold, puzzle.silver);
    if (reward != Reward::NONE) drawIcon(*place, index, reward, best, {});
}

void StagePage::addStageIcon(const PuzzleData& puzzle, const StageData& stage, Reward reward, int numTurns,
                             std::string_view animType) {
    // The index found here must match the one the constructor used, because the old icon is looked
    // up by it; pass the stage this page was built from.
    const auto found = std::find(stage.puzzles.begin(), stage.puzzles.end(), puzzle.name);
    if (found == stage.puzzles.end()) return;
    auto target = place(puzzle.name);
    if (!target) return;
    drawIcon(*target, static_cast<int>(found - stage.puzzles.begin()), reward, numTurns, animType);
}

// Replaces the icon of one place in three steps: finish earlier fades, remove or fade out the
// current icon, then add the new one. A reward without a picture only takes the old icon away.
void StagePage::drawIcon(kit::DisplayObjectContainer& place, int index, Reward reward, int numTurns,
                         std::string_view animType) {
    const bool animates = animType == ANIM_CLOUD;
    // Counted from 0, unlike the layout items: the place at "puzzle1" holds "icon0".
    const std::string iconName = ICON_PREFIX + std::to_string(index);
    // A result that comes while the last one still fades in ends the old fades at once.
    auto& fades = _iconFades[index];
    // Ended tweens no longer reach the callback that removes their icon, so the loop below removes
    // the leaving icons itself.
    fades.tweens.clear();
    for (const auto& leaving : fades.leaving) {
        if (auto icon = leaving.lock()) icon->removeFromParent(true);
    }
    fades.leaving.clear();
    if (auto old = place.getChildByName(iconName)) {
        if (animates) {
            // Renamed at once, so that the next result finds the new icon and not this one while it fades.
            old->setName({});
            // The callback holds the icon weakly, so it does nothing if the icon has gone by then.
            auto fade = kit::Juggler::instance().tween(old, ICON_FADE_SECONDS, {{"alpha", 0}});
            fade->setOwner(guard()).onComplete([weakOld = std::weak_ptr<kit::DisplayObject>(old)] {
                if (auto icon = weakOld.lock()) icon->removeFromParent(true);
            });
            fades.tweens.emplace_back(fade);
            fades.leaving.emplace_back(old);
        } else {
            old->removeFromParent(true);
        }
    }

    if (auto icon = drawResultIcon(reward)) {
        const auto score = _tableLayout ? _tableLayout->item(SCORE_ITEM) : nullptr;
        const double x = score ? score->x : 0;
        const double y = score ? score->y : 0;
        // Centres the icon on the layout's point: at x = 20, an icon 30 wide starts at 5.
        icon->setPosition(x - icon->width() / 2, y - icon->height() / 2);
        icon->setName(iconName);
        icon->setTouchable(false);
        place.addChild(icon);
        if (auto label = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(place.getChildByName(LABEL))) {
            if (auto field = std::dynamic_pointer_cast<kit::TextField>(label->getChildByName(LABEL))) {
                field->setText(std::to_string(numTurns));
            }
        }
        if (animates) {
            icon->setAlpha(0);
            auto fade = kit::Juggler::instance().tween(icon, ICON_FADE_SECONDS, {{"alpha", 1}});
            // Waits as long as the old icon needs to vanish: the old one fades from 0 to 0.3
            // seconds, the new one from 0.3 to 0.6.
            fade->setDelay(ICON_FADE_SECONDS);
            fades.tweens.emplace_back(fade);
        }
    }
    // The count stays drawn above the diamond.
    if (auto label = place.getChildByName(LABEL)) place.addChild(label);
}

void StagePage::addTutorialCover(const StageData& data) {
    if (getChildByName(TUTORIAL_COVER)) return;
    auto cover = std::make_shared<kit::Sprite>();
    cover->setName(TUTORIAL_COVER);
    // Added before the quads are made, because the matrix from a thumbnail into the cover needs
    // both in the same tree; coming after the batch also puts it on top.
    addChild(cover);
    const auto batch = menuBatch();
    // Starts at 1, so the first puzzle stays open.
    for (std::size_t j = 1; j < data.puzzles.size(); ++j) {
        if (!batch) break;
        auto target = place(data.puzzles[j]);
        auto render = target ? target->getChildByName(RENDER) : nullptr;
        if (!render) continue;
        // The quad takes the thumbnail's own rectangle and its transform into the cover, so it lies exactly over
        // the picture at any turn of the layout.
        const kit::Rectangle bounds = render->getBounds(render.get());
        auto quad = std::make_shared<kit::Quad>(bounds.width, bounds.height, COVER_COLOUR);
        quad->setAlpha(COVER_ALPHA);
        // Order matters: the quad's corner first moves to the bounds' origin in the thumbnail's
        // own space, and only then goes through the thumbnail's transform.
        quad->setTransformationMatrix(
            kit::Matrix::translation(bounds.x, bounds.y).then(render->getTransformationMatrix(cover.get())));
        cover->addChild(quad);
    }
}

void StagePage::fadeOutTutorialCover() {
    auto cover = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(getChildByName(TUTORIAL_COVER));
    // A pending removal means the fade is already running, so a second call doesn't start it
    // again.
    if (!cover || _coverRemoval) return;
    const auto quads = cover->children();
    for (std::size_t j = 0; j < quads.size(); ++j) {
        auto fade = kit::Juggler::instance().tween(quads[j], COVER_FADE_SECONDS, {{"alpha", 0}});
        fade->setDelay(COVER_STAGGER_SECONDS * static_cast<double>(j))
            .setOwner(guard())
            .onComplete([weakQuad = std::weak_ptr<kit::DisplayObject>(quads[j])] {
                if (auto quad = weakQuad.lock()) quad->removeFromParent(true);
            });
        _coverFades.emplace_back(fade);
    }
    // One stagger longer than the last fade needs: with 8 quads the last one runs from 0.7 to 1.2
    // seconds and the cover goes at 1.3. An empty cover goes after 0.5.
    const double removal = COVER_STAGGER_SECONDS * static_cast<double>(quads.size()) + COVER_FADE_SECONDS;
    _coverRemoval = kit::Juggler::instance().delayCall(
        [this, weakCover = std::weak_ptr<kit::DisplayObjectContainer>(cover)] {
            _coverFades.clear();
            if (auto gone = weakCover.lock()) gone->removeFromParent(true);
        },
        removal, guard());
}

std::shared_ptr<kit::DisplayObjectContainer> StagePage::menuBatch() const {
    return std::dynamic_pointer_cast<kit::DisplayObjectContainer>(getChildByName(MENU_BATCH));
}

// Also null for a puzzle of the stage that the constructor skipped, so callers check the result.
std::shared_ptr<kit::DisplayObjectContainer> StagePage::place(const std::string& puzzleName) const {
    const auto batch = menuBatch();
    return batch ? std::dynamic_pointer_cast<kit::DisplayObjectContainer>(batch->getChildByName(PLACE_PREFIX + puzzleName))
                 : nullptr;
}

void StagePage::setVisible(bool value) {
    MenuPage::setVisible(value);
    // Only the pages in view keep a picture; the others draw theirs again when they come back.
    if (value) return;
    if (auto batch = std::dynamic_pointer_cast<kit::CachedSprite>(getChildByName(MENU_BATCH))) batch->releaseCache();
}

// The fades work on the page's children, so they end before the base class disposes of those.
void StagePage::dispose() {
    cancelAnimations();
    MenuPage::dispose();
}

// Dropping the handles is what ends the animations; clearing _coverRemoval also lets
// fadeOutTutorialCover() pass its guard again.
void StagePage::cancelAnimations() {
    _iconFades.clear();
    _coverFades.clear();
    _coverRemoval = {};
}

}  // namespace pelk
