#include "game/view/PuzzleAreaView.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutItem.h"
#include "game/data/PuzzleData.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/input/TouchEvent.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/TextField.h"
#include "kit/ui/Check.h"
#include "kit/ui/DesktopTheme.h"
#include "kit/ui/TextInput.h"

namespace pelk {

namespace {

constexpr double MENU_IN_DELAY_SECONDS = 0.8;
constexpr double MENU_IN_SECONDS = 1;
constexpr double MENU_OUT_DISCARD_SECONDS = 0.75;
// After a solved puzzle the palette drops out once the result has peeled on and the menu bar leaves last; a
// result that slides away (shouldDiscard) has them go sooner.
constexpr double DISCARD_DROP_OUT_DELAY_SECONDS = 2;
constexpr double MENU_OUT_SECONDS = 1;
constexpr double MENU_OUT_DELAY_SECONDS = 3;
constexpr double DISCARD_MENU_OUT_DELAY_SECONDS = 2;
constexpr double DEBUG_FADE_SECONDS = 0.2;

constexpr std::uint32_t TARGET_COLOUR = 0x37181C;
constexpr std::uint32_t TURNS_COLOUR = 0xFBEFC7;
constexpr std::uint32_t STAGE_NUMBER_COLOUR = 0x000000;
constexpr std::uint32_t DEBUG_PANEL_COLOUR = 0x4B2025;
constexpr std::uint32_t DEBUG_TEXT_COLOUR = 0xFFFFFF;
constexpr std::uint32_t NAME_FIELD_COLOUR = 0xFFFFFF;

// The debug menu's controls at their unscaled size; the layout scales the check box and the blocker button by 2,
// which puts the button's 32 units between the check box (ending at 83) and the name field (at 155).
constexpr double CHECK_SIDE = 14;
constexpr double BLOCKER_WIDTH = 60;
constexpr double BLOCKER_HEIGHT = 16;
// The phone sets may lack the blocker's item; it then stands where the desktop set puts it.
constexpr double BLOCKER_X = 10;
constexpr double BLOCKER_Y = 85;
constexpr double BLOCKER_SCALE = 2;
// "Puzzle Menu" has no item of its own: it follows the Save button on its line.
constexpr double PUZZLE_MENU_WIDTH = 120;
constexpr double PUZZLE_MENU_GAP = 20;

// The fold-down, in canvas pixels and seconds; a time divided by the speed is written "/ speed" where it is used.
constexpr double GRID_LONG = PuzzleGridView::REGION_WIDTH;
constexpr double GRID_SHORT = PuzzleGridView::REGION_HEIGHT;
// Three cells fold in at each end, leaving the 10 x 10 square.
constexpr double END_PIXELS = 3 * PuzzleGridView::TILE_WIDTH;
constexpr double QUADRANT = GRID_SHORT / 2;
constexpr const char* FOLD_SIDE = "paperDiamondSide";
constexpr double ENDS_SECONDS = 0.55;
constexpr double CORNERS_AT_SECONDS = 0.85;
constexpr double RESULT_AFTER_CORNERS_SECONDS = 0.87;
constexpr double CORNER_SECONDS = 0.7;
// The corner's node starts just lifting and ends a hair past the square's centre (QUADRANT / 2 would leave both
// faces on one line), so each quadrant turns into a triangle of its back.
constexpr double CORNER_START_OFFSET = 4;
constexpr double CORNER_END_OFFSET = QUADRANT / 2 + 0.1;
// The second corner starts this long after the first.
constexpr double CORNER_LAG_SECONDS = 0.17;
// With no result the fold-down ends three second-corner lags past one corner's fold, a little before the last
// corner (which starts later, see CORNERS) lies flat.
constexpr double NO_RESULT_DONE_SECONDS = CORNER_SECONDS + 3 * CORNER_LAG_SECONDS;
constexpr double PERFECT_SOUND_SECONDS = 0.2;
constexpr double RESULT_SOUND_SECONDS = 1.1;
constexpr double STICKER_SOUND_SECONDS = 0.4;
// The result starts wholly turned over and away to the top left, and ends with its bottom-right corner up.
constexpr double RESULT_START_OFFSET = -450;
constexpr double RESULT_END_OFFSET = -50;
constexpr double RESULT_X_SECONDS = 1;
constexpr double RESULT_Y_SECONDS = 0.9;
constexpr double ERASE_MARGIN = 10;
// The move count on the result sticker's right-hand part.
constexpr double COUNT_BOX_WIDTH = 120;
constexpr double COUNT_BOX_HEIGHT = 200;
constexpr double COUNT_X = 124;
constexpr double COUNT_Y = -15;
constexpr double COUNT_FONT_SIZE = 80;
constexpr std::uint32_t COUNT_COLOUR = 0xF5F2DE;

// One corner of the square: its quadrant's canvas place, the back of its flap, the diagonal its node moves along
// and when it starts. On the turned phone grid the canvas's x runs up the screen and its y to the right.
struct CornerFold {
    double x;
    double y;
    const char* back;
    // The quadrant at the back texture's far corner, (t - QUADRANT, t - QUADRANT) for a texture t wide.
    bool isBackFromFarCorner;
    double towardX;
    double towardY;
    double startSeconds;
    const char* sound;
    // Not scaled by the speed.
    double soundLagSeconds;
};
// In drawing order, the lowest first: top left, bottom right, top right, bottom left on screen.
constexpr CornerFold CORNERS[] = {
    {END_PIXELS + QUADRANT, 0, "paperDiamondBRTL", false, -1, 1, 0, "fold_corner1", 0},
    {END_PIXELS, QUADRANT, "paperDiamondBRTL", false, 1, -1, 0.425, "fold_corner3", 0},
    {END_PIXELS + QUADRANT, QUADRANT, "paperDiamondBLTR", true, -1, -1, CORNER_LAG_SECONDS, "fold_corner2", 0},
    {END_PIXELS, 0, "paperDiamondBLTR", false, 1, 1, 0.595, "fold_corner4", 0.2},
};

// The target image of gold or silver for each menu kind.
const char* targetTexture(Prize prize, PuzzleAreaView::MenuLayout menuLayout) {
    const bool isGold = prize == Prize::GOLD;
    switch (menuLayout) {
        case PuzzleAreaView::MenuLayout::IPHONE4:
            return isGold ? "gameUI_topGold_trans" : "gameUI_topSilver_trans";
        case PuzzleAreaView::MenuLayout::IPAD:
            return isGold ? "gameUI_topGold_iPad" : "gameUI_topSilver_iPad";
        default:
            return isGold ? "gameUI_top_iPhone5Gold" : "gameUI_top_iPhone5Silver";
    }
}

bool hasItem(const LayoutData* layout, const char* name) { return layout && layout->item(name); }

// The factors the automatic layout may set for both counters' text fields.
class TextScale : public kit::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        for (const auto& [key, field] : FIELDS) {
            if (key == name) return this->*field;
        }
        return std::nullopt;
    }
    bool setProperty(std::string_view name, double value) override {
        for (const auto& [key, field] : FIELDS) {
            if (key != name) continue;
            this->*field = value;
            return true;
        }
        return false;
    }

    double widthScale = 1;
    double heightScale = 1;
    double fontSizeScale = 1;
    double scaleX = 1;
    double scaleY = 1;

private:
    static constexpr std::pair<std::string_view, double TextScale::*> FIELDS[] = {
        {"widthScale", &TextScale::widthScale}, {"heightScale", &TextScale::heightScale},
        {"fontSizeScale", &TextScale::fontSizeScale}, {"scaleX", &TextScale::scaleX}, {"scaleY", &TextScale::scaleY}};
};

std::shared_ptr<kit::TextField> makeCounter(const LayoutItem& item, const TextScale& scale, const char* text,
                                            std::uint32_t colour) {
    auto field = std::make_shared<kit::TextField>(item.width * scale.widthScale, item.height * scale.heightScale,
                                                  text, Root::uiFont, item.scaleX * scale.fontSizeScale, colour, true);
    field->setHAlign(kit::TextField::CENTER);
    field->setTouchable(false);
    field->setPosition(item.x, item.y);
    field->setScaleX(scale.scaleX);
    field->setScaleY(scale.scaleY);
    return field;
}

// A text item of the debug menu: its box, font size and place, in the heavy face, white, from the left.
std::shared_ptr<kit::TextField> makeDebugText(const LayoutItem& item, const char* text) {
    auto field = std::make_shared<kit::TextField>(item.width, item.height, text, Root::HEAVY_FONT, item.scaleX,
                                                  DEBUG_TEXT_COLOUR);
    field->setHAlign(kit::TextField::LEFT);
    field->setTouchable(false);
    field->setPosition(item.x, item.y);
    return field;
}

}  // namespace

// The bar is one cached picture: its five images and two counters would each cost a draw call every frame, and it
// changes only with a move, a target or a press.
PuzzleAreaView::PuzzleAreaView()
    : _menuSprite(std::make_shared<kit::CachedSprite>()), _menuTop(std::make_shared<kit::Sprite>()) {
    const auto layout = Root::layout(LAYOUT);

    _pallettView = std::make_shared<PuzzlePallettView>();
    LayoutData::itemOrDefault(layout.get(), "pallet").applyTo(*_pallettView);
    addChild(_pallettView);
    AutoSizer::instance().addElement(_pallettView, "pallet");

    _gridView = std::make_shared<PuzzleGridView>();
    addChild(_gridView);
    eventMap.addMap(*_gridView, kit::TouchEvent::TOUCH, kit::listen(this, &PuzzleAreaView::onGridTouch));
    LayoutData::itemOrDefault(layout.get(), "grid").applyTo(*_gridView);
    AutoSizer::instance().applyOnce(_gridView, "grid");

    buildMenuBar(layout.get());
}

void PuzzleAreaView::onGridTouch(kit::TouchEvent& event) {
    const PuzzleGridView* grid = _gridView.get();
    if (!grid) return;
    const char* type = PuzzleAreaVCEvent::TOUCH_DOWN;
    auto touch = event.getTouch(grid, kit::Touch::BEGAN);
    if (!touch) {
        type = PuzzleAreaVCEvent::TOUCH_MOVED;
        touch = event.getTouch(grid, kit::Touch::MOVED);
    }
    if (!touch) return;
    // One unit a cell in the grid's own frame; cells outside the grid are sent too, and the controllers drop them.
    const kit::Point at = touch->getLocation(grid);
    PuzzleAreaVCEvent cell(type);
    cell.point = {std::floor(at.x), std::floor(at.y)};
    dispatchEvent(cell);
}

void PuzzleAreaView::onHomeTriggered() {
    setDebugMenuUp(false);
    dispatchAreaEvent(PuzzleAreaVCEvent::PRESS_HOME);
}

void PuzzleAreaView::onResetTriggered() { dispatchAreaEvent(PuzzleAreaVCEvent::PRESS_RESET); }

void PuzzleAreaView::onHintTriggered() { dispatchAreaEvent(PuzzleAreaVCEvent::PRESS_HINT); }

void PuzzleAreaView::onMenuTopTouch(kit::TouchEvent& event) {
    if (!Constants::developerMode || !event.getTouch(_menuTop.get(), kit::Touch::ENDED)) return;
    setDebugMenuUp(!_debugMenuUp);
}

void PuzzleAreaView::onEditToggled() {
    PuzzleMenuVCEvent event(PuzzleMenuVCEvent::TOGGLE_EDIT);
    event.toggle = _editCheck->isSelected();
    dispatchEvent(event);
}

void PuzzleAreaView::onBlockerTriggered() {
    if (!_pallettView) return;
    // The session controller hears palette presses on the palette view.
    PuzzlePallettVCEvent event(PuzzlePallettVCEvent::PRESS_PALLETT);
    event.colour = 0;
    _pallettView->dispatchEvent(event);
}

void PuzzleAreaView::onPuzzleMenuTriggered() { dispatchAreaEvent(PuzzleAreaVCEvent::PRESS_MENU); }

void PuzzleAreaView::onSaveTriggered() {
    PuzzleMenuVCEvent event(PuzzleMenuVCEvent::SAVE_PUZZLE);
    event.name = _puzzleSaveName;
    dispatchEvent(event);
}

void PuzzleAreaView::onLevelNameChanged() { _puzzleSaveName = _levelNameField->text(); }

void PuzzleAreaView::buildMenuBar(const LayoutData* layout) {
    LayoutData::itemOrDefault(layout, "menu").applyTo(*_menuSprite);
    addChild(_menuSprite);
    if (hasItem(layout, "iph4BG")) {
        auto background = std::make_shared<kit::Image>(Root::texture("gameUI_background_iPhone4"));
        LayoutData::itemOrDefault(layout, "iph4BG").applyTo(*background);
        _menuSprite->addChild(background);
        AutoSizer::instance().addElement(background, "menu_iph4BGImage");
        _menuLayout = MenuLayout::IPHONE4;
    } else if (hasItem(layout, "menu_top_iPad")) {
        _menuLayout = MenuLayout::IPAD;
    }

    LayoutData::itemOrDefault(layout, "menu_top").applyTo(*_menuTop);
    _menuSprite->addChild(_menuTop);
    eventMap.addMap(*_menuTop, kit::TouchEvent::TOUCH, kit::listen(this, &PuzzleAreaView::onMenuTopTouch));

    _homeButton = addButton(layout, "menu_home", "menu_home", "gameUI_homeUp", "gameUI_homeDown", "gameUI_homeOver");
    eventMap.addMap(*_homeButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleAreaView::onHomeTriggered));
    _resetButton = addButton(layout, "menu_reset", "menu_reset", "gameUI_restartUp", "gameUI_restartDown",
                             "gameUI_restartOver");
    eventMap.addMap(*_resetButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleAreaView::onResetTriggered));
    const bool isTablet = _menuLayout == MenuLayout::IPAD;
    const std::string hintUp = isTablet ? "gameUI_hintUp_iPad" : "gameUI_hintUp";
    const std::string hintDown = isTablet ? "gameUI_hintDown_iPad" : "gameUI_hintDown";
    _hintButton = addButton(layout, "menu_hints", "menu_hint", hintUp, hintDown, hintDown);
    eventMap.addMap(*_hintButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleAreaView::onHintTriggered));

    // Hidden, nothing on the bar can be touched until animIn.
    _menuSprite->setVisible(false);

    const auto scale = std::make_shared<TextScale>();
    AutoSizer::instance().applyOnce(scale, "menu_target_text");
    _menuTarget = makeCounter(LayoutData::itemOrDefault(layout, "menu_target"), *scale, "0", TARGET_COLOUR);
    _menuSprite->addChild(_menuTarget);
    AutoSizer::instance().addElement(_menuTarget, "menu_target");
    _menuTurns = makeCounter(LayoutData::itemOrDefault(layout, "menu_turns"), *scale, "1", TURNS_COLOUR);
    _menuSprite->addChild(_menuTurns);
    AutoSizer::instance().addElement(_menuTurns, "menu_turns");

    if (hasItem(layout, "menu_levelTitle")) {
        _menuTitleSprite = std::make_shared<kit::Sprite>();
        LayoutData::itemOrDefault(layout, "menu_levelTitle").applyTo(*_menuTitleSprite);
        _menuSprite->addChild(_menuTitleSprite);
    }
    AutoSizer::instance().addElement(_menuSprite, "menu");
}

std::shared_ptr<kit::Button> PuzzleAreaView::addButton(const LayoutData* layout, const char* item,
                                                       const char* autoItem, const std::string& up,
                                                       const std::string& down, const std::string& over) {
    auto button = std::make_shared<kit::Button>(Root::texture(up), "", Root::texture(down), Root::texture(over));
    LayoutData::itemOrDefault(layout, item).applyTo(*button);
    _menuSprite->addChild(button);
    AutoSizer::instance().addElement(button, autoItem);
    return button;
}

void PuzzleAreaView::setPuzzle(std::shared_ptr<PuzzleData> puzzle) {
    _puzzle = std::move(puzzle);
    _puzzleSaveName = _puzzle ? _puzzle->name : std::string();
    // An open debug menu shows the name it will save under.
    if (_levelNameField) _levelNameField->setText(_puzzleSaveName);
}

void PuzzleAreaView::swapToTargetPrize(Prize prize, int count) {
    if (prize == _currentTargetPrize) return;
    _currentTargetPrize = prize;
    if (prize != Prize::NONE) {
        _menuTop->removeChildren(0, -1, true);
        if (auto texture = Root::texture(targetTexture(prize, _menuLayout))) {
            _menuTop->addChild(std::make_shared<kit::Image>(std::move(texture)));
        }
        // Registered again so that the automatic item is applied to the new image's bounds.
        AutoSizer::instance().removeElement(_menuTop);
        AutoSizer::instance().addElement(_menuTop, "menu_top");
    }
    _menuTarget->setText(count == -1 ? std::string("?") : std::to_string(count));
}

void PuzzleAreaView::setTurnCount(int num) { _menuTurns->setText(std::to_string(num)); }

void PuzzleAreaView::setStageName(const std::string& stage, int num) {
    if (!_menuTitleSprite) return;
    _menuTitleSprite->removeChildren(0, -1, true);
    auto letter = Root::texture("stageLetterCircle" + stage);
    if (!letter) return;
    _menuTitleSprite->addChild(std::make_shared<kit::Image>(std::move(letter)));
    const LayoutItem item = LayoutData::itemOrDefault(Root::layout(LAYOUT).get(), "menu_levelNum");
    auto number = std::make_shared<kit::TextField>(item.width, item.height, std::to_string(num), Root::uiFont,
                                                   item.scaleX, STAGE_NUMBER_COLOUR, true);
    number->setTouchable(false);
    number->setPosition(item.x, item.y);
    _menuTitleSprite->addChild(number);
}

void PuzzleAreaView::animIn() {
    const double place = _menuSprite->y();
    _menuSprite->setY(place + MENU_SLIDE);
    auto tween = kit::Juggler::instance().tween(_menuSprite, MENU_IN_SECONDS, {{"y", place}}, kit::Transitions::EASE_OUT);
    tween->setDelay(MENU_IN_DELAY_SECONDS).setOwner(guard()).onStart([this] { _menuSprite->setVisible(true); });
    _menuTween = tween;
}

void PuzzleAreaView::slideMenuOut(double durationSeconds, double delaySeconds) {
    auto tween = kit::Juggler::instance().tween(_menuSprite, durationSeconds, {{"y", _menuSprite->y() + MENU_SLIDE}},
                                                kit::Transitions::EASE_IN);
    tween->setDelay(delaySeconds).setOwner(guard()).onComplete([this] { _menuSprite->setVisible(false); });
    _menuTween = tween;
}

void PuzzleAreaView::animOutDiscard() {
    if (_pallettView) _pallettView->animateColoursOut(0);
    slideMenuOut(MENU_OUT_DISCARD_SECONDS, 0);
    foldDownGrid({}, Reward::NONE, 0, 2);
}

void PuzzleAreaView::animOutComplete(std::function<void()> onDone, Reward reward, int score, double speed,
                                     bool shouldDiscard) {
    const double dropOut =
        shouldDiscard ? DISCARD_DROP_OUT_DELAY_SECONDS : PuzzlePallettView::DEFAULT_DROP_OUT_DELAY_SECONDS;
    if (_pallettView) _pallettView->animateColoursOut(dropOut / speed);
    slideMenuOut(MENU_OUT_SECONDS / speed,
                 (shouldDiscard ? DISCARD_MENU_OUT_DELAY_SECONDS : MENU_OUT_DELAY_SECONDS) / speed);
    foldDownGrid(std::move(onDone), reward, score, speed);
}

void PuzzleAreaView::foldDownGrid(std::function<void()> onDone, Reward reward, int score, double speed) {
    // It runs once: from its start there is no grid left to fold. A later call's onDone joins the one fold-down's
    // end, or comes at the next step once that end has passed.
    if (!_gridView) {
        if (!onDone) return;
        _foldOnDone.push_back(std::move(onDone));
        if (_isFoldDownOver) {
            _foldDoneCall = kit::Juggler::instance().delayCall([this] { finishFoldDown(); }, 0, guard());
        }
        return;
    }
    setDebugMenuUp(false);
    if (onDone) _foldOnDone.push_back(std::move(onDone));

    // The picture stands where the grid stood, one canvas pixel a 64th of a cell on screen.
    const double scale = _gridView->scaleX() / PuzzleGridView::TILE_WIDTH;
    const kit::Point place{_gridView->x(), _gridView->y()};
    const double rotation = _gridView->rotation();
    eventMap.removeMap(*_gridView, kit::TouchEvent::TOUCH, kit::listen(this, &PuzzleAreaView::onGridTouch));
    _gridView->enabled = false;
    _foldCanvas = _gridView->disposeGetTexture();
    _gridView->removeFromParent();
    _gridView.reset();

    _foldPicture = std::make_shared<kit::Sprite>();
    _foldPicture->setPosition(place.x, place.y);
    _foldPicture->setRotation(rotation);
    _foldPicture->setScale(scale);
    _foldPicture->addChild(std::make_shared<kit::Image>(_foldCanvas));
    std::shared_ptr<kit::Image> nearFlap;
    std::shared_ptr<kit::Image> farFlap;
    if (const auto side = Root::texture(FOLD_SIDE)) {
        nearFlap = std::make_shared<kit::Image>(side);
        nearFlap->setX(-nearFlap->width());
        farFlap = std::make_shared<kit::Image>(side);
        farFlap->setX(GRID_LONG);
        _foldPicture->addChild(nearFlap);
        _foldPicture->addChild(farFlap);
        _foldFlaps = {nearFlap, farFlap};
    }
    _foldPicture->setClipRect(kit::Rectangle{0, 0, GRID_LONG, GRID_SHORT});

    // Each end folds over the clip's edge, so the flap's inner edge travels twice as far as the fold line.
    auto ends = kit::Juggler::instance().tween(_foldPicture, ENDS_SECONDS / speed);
    ends->setOwner(guard()).animateWith(
        [this, nearFlap, farFlap](double t) {
            const double line = END_PIXELS * t;
            _foldPicture->setClipRect(kit::Rectangle{line, 0, GRID_LONG - 2 * line, GRID_SHORT});
            if (nearFlap) nearFlap->setX(2 * line - nearFlap->width());
            if (farFlap) farFlap->setX(GRID_LONG - 2 * line);
        },
        0, 1);
    _foldEndsTween = ends;

    playSoundAfter("fold_edge1", 0);
    addChild(_foldPicture);
    if (reward == Reward::PERFECT) playSoundAfter("PELK_Reward_Perfect", PERFECT_SOUND_SECONDS);
    if (reward == Reward::PASSED) playSoundAfter("PELK_Reward_OK", CORNERS_AT_SECONDS / speed + RESULT_SOUND_SECONDS);
    if (reward == Reward::NOT_PASSED) {
        playSoundAfter("PELK_Reward_Fail", CORNERS_AT_SECONDS / speed + RESULT_SOUND_SECONDS);
    }
    _foldCornersCall = kit::Juggler::instance().delayCall([this, reward, score, speed] { foldCorners(reward, score, speed); },
                                                          CORNERS_AT_SECONDS / speed, guard());
}

void PuzzleAreaView::foldCorners(Reward reward, int score, double speed) {
    // The folded ends join the canvas; from here on the picture is stickers cut from it.
    auto baked = std::make_shared<kit::Sprite>();
    baked->setClipRect(kit::Rectangle{0, 0, GRID_LONG, GRID_SHORT});
    for (const auto& flap : _foldFlaps) baked->addChild(flap);
    _foldCanvas->draw(*baked);
    baked->dispose();
    _foldFlaps.clear();
    _foldPicture->removeChildren(0, -1, true);
    _foldPicture->setClipRect(std::nullopt);

    for (const CornerFold& corner : CORNERS) {
        auto front = kit::Texture::fromTexture(_foldCanvas, {corner.x, corner.y, QUADRANT, QUADRANT});
        auto back = Root::texture(corner.back);
        if (back) {
            const double offset = corner.isBackFromFarCorner ? back->width() - QUADRANT : 0;
            back = kit::Texture::fromTexture(back, {offset, offset, QUADRANT, QUADRANT});
        }
        auto sticker = std::make_shared<Sticker>(front, back);
        sticker->setPosition(corner.x, corner.y);
        const auto& node = sticker->animationNode;
        node->setX(corner.towardX * CORNER_START_OFFSET);
        node->setY(corner.towardY * CORNER_START_OFFSET);
        auto fold = kit::Juggler::instance().tween(
            node, CORNER_SECONDS / speed,
            {{"x", corner.towardX * CORNER_END_OFFSET}, {"y", corner.towardY * CORNER_END_OFFSET}},
            kit::Transitions::EASE_IN_OUT);
        fold->setDelay(corner.startSeconds / speed).setOwner(guard());
        _foldStickerTweens.emplace_back(fold);
        _foldPicture->addChild(sticker);
        playSoundAfter(corner.sound, corner.startSeconds / speed + corner.soundLagSeconds);
    }
    _foldResultCall = kit::Juggler::instance().delayCall([this, reward, score, speed] { peelResult(reward, score, speed); },
                                                         RESULT_AFTER_CORNERS_SECONDS / speed, guard());
}

void PuzzleAreaView::peelResult(Reward reward, int score, double speed) {
    const char* name = reward == Reward::PERFECT      ? "roundStickers_perfectGold"
                       : reward == Reward::PASSED     ? "roundStickers_ok"
                       : reward == Reward::NOT_PASSED ? "roundStickers_fail"
                                                      : nullptr;
    const auto image = name ? Root::texture(name) : nullptr;
    if (!image) {
        // As long as the corners take, with the last one's lag.
        _foldDoneCall = kit::Juggler::instance().delayCall([this] { finishFoldDown(); },
                                                           NO_RESULT_DONE_SECONDS / speed, guard());
        return;
    }

    // Composed in the canvas's top-right corner, which lies under the first corner's flap and shows no more.
    const double w = image->width();
    const double h = image->height();
    const double side = _foldCanvas->width();
    auto eraser = std::make_shared<kit::Quad>(w + 2 * ERASE_MARGIN, h + 2 * ERASE_MARGIN);
    eraser->setBlendMode(kit::BlendMode::ERASE);
    eraser->setPosition(side - w - ERASE_MARGIN, -ERASE_MARGIN);
    auto picture = std::make_shared<kit::Image>(image);
    picture->setPosition(side - w, 0);
    auto count = std::make_shared<kit::TextField>(COUNT_BOX_WIDTH, COUNT_BOX_HEIGHT, std::to_string(score),
                                                  Root::HEAVY_FONT, COUNT_FONT_SIZE, COUNT_COLOUR, true);
    count->setPosition(side - w + COUNT_X, COUNT_Y);
    // Three digits would run off the sticker at full size.
    count->setAutoScale(true);
    count->redraw();
    _foldCanvas->drawBundled([&] {
        _foldCanvas->draw(*eraser);
        _foldCanvas->draw(*picture);
        _foldCanvas->draw(*count);
    });
    count->dispose();

    // No back texture: its folded part shows the paled front. Centred by its height on both axes, and turned
    // back upright on a turned picture.
    auto result = std::make_shared<Sticker>(kit::Texture::fromTexture(_foldCanvas, {side - w, 0, w, h}));
    const bool isTurned = _foldPicture->rotation() != 0;
    result->setPosition((isTurned ? GRID_LONG + h : GRID_LONG - h) / 2, (GRID_SHORT - h) / 2);
    if (isTurned) result->setRotation(-_foldPicture->rotation());
    const auto& node = result->animationNode;
    node->setX(RESULT_START_OFFSET);
    node->setY(RESULT_START_OFFSET);
    auto across = kit::Juggler::instance().tween(node, RESULT_X_SECONDS, {{"x", RESULT_END_OFFSET}},
                                                 kit::Transitions::EASE_IN);
    across->setOwner(guard());
    _foldStickerTweens.emplace_back(across);
    auto down = kit::Juggler::instance().tween(node, RESULT_Y_SECONDS, {{"y", RESULT_END_OFFSET}},
                                               kit::Transitions::EASE_IN);
    down->setOwner(guard()).onComplete([this] { finishFoldDown(); });
    _foldStickerTweens.emplace_back(down);
    _foldPicture->addChild(result);
    playSoundAfter("fold_sticker", STICKER_SOUND_SECONDS);
}

void PuzzleAreaView::finishFoldDown() {
    _isFoldDownOver = true;
    // A callback may dispose this view: nothing of it is touched afterwards.
    for (const auto& done : std::exchange(_foldOnDone, {})) done();
}

void PuzzleAreaView::playSoundAfter(const std::string& name, double delaySeconds) {
    const auto play = [name] {
        Root::playSound(name);
    };
    if (delaySeconds <= 0) {
        play();
        return;
    }
    _foldSoundCalls.emplace_back(kit::Juggler::instance().delayCall(play, delaySeconds, guard()));
}

void PuzzleAreaView::dispatchAreaEvent(const char* type) {
    PuzzleAreaVCEvent event(type);
    dispatchEvent(event);
}

void PuzzleAreaView::setDebugMenuUp(bool up) {
    if (!Constants::developerMode || up == _debugMenuUp) return;
    _debugMenuUp = up;
    if (up) {
        if (!_debugMenu) buildDebugMenu();
        _debugMenu->setVisible(true);
        auto tween = kit::Juggler::instance().tween(_debugMenu, DEBUG_FADE_SECONDS, {{"alpha", 1}});
        tween->setOwner(guard());
        _debugMenuTween = tween;
    } else {
        // A closed menu takes no more typing.
        if (_levelNameField->hasFocus()) _levelNameField->clearFocus();
        auto tween = kit::Juggler::instance().tween(_debugMenu, DEBUG_FADE_SECONDS, {{"alpha", 0}});
        tween->setOwner(guard()).onComplete([this] { _debugMenu->setVisible(false); });
        _debugMenuTween = tween;
    }
}

void PuzzleAreaView::buildDebugMenu() {
    kit::DesktopTheme::apply();
    const auto layout = Root::layout(DEBUG_LAYOUT);
    const LayoutData* items = layout.get();

    _debugMenu = std::make_shared<kit::Sprite>();
    const LayoutItem panel = LayoutData::itemOrDefault(items, "Menu");
    _debugMenu->setPosition(panel.x, panel.y);
    _debugMenu->addChild(std::make_shared<kit::Quad>(panel.width, panel.height, DEBUG_PANEL_COLOUR));
    _debugMenu->setVisible(false);
    _debugMenu->setAlpha(0);
    _debugMenu->addChild(makeDebugText(LayoutData::itemOrDefault(items, "Title"), "Debug Menu"));
    _debugMenu->addChild(makeDebugText(LayoutData::itemOrDefault(items, "EditTitle"), "Edit Mode"));

    _editCheck = kit::DesktopTheme::makeCheck(CHECK_SIDE);
    _editCheck->setName("editCheck");
    LayoutData::itemOrDefault(items, "EditCheck").applyTo(*_editCheck);
    _debugMenu->addChild(_editCheck);
    eventMap.addMap(*_editCheck, kit::Event::CHANGE, kit::listen(this, &PuzzleAreaView::onEditToggled));

    auto blocker = kit::DesktopTheme::makeButton("Blocker", BLOCKER_WIDTH, BLOCKER_HEIGHT);
    blocker->setName("blockerButton");
    if (hasItem(items, "BlockerButton")) {
        LayoutData::itemOrDefault(items, "BlockerButton").applyTo(*blocker);
    } else {
        blocker->setPosition(BLOCKER_X, BLOCKER_Y);
        blocker->setScale(BLOCKER_SCALE);
    }
    _debugMenu->addChild(blocker);
    eventMap.addMap(*blocker, kit::Event::TRIGGERED, kit::listen(this, &PuzzleAreaView::onBlockerTriggered));

    const LayoutItem name = LayoutData::itemOrDefault(items, "LevelName");
    auto nameBack = std::make_shared<kit::Quad>(name.width, name.height, NAME_FIELD_COLOUR);
    nameBack->setPosition(name.x, name.y);
    _debugMenu->addChild(nameBack);
    _levelNameField = std::make_shared<kit::TextInput>(name.width, name.height);
    _levelNameField->setName("levelName");
    _levelNameField->setPosition(name.x, name.y);
    _levelNameField->setText(_puzzleSaveName);
    _debugMenu->addChild(_levelNameField);
    eventMap.addMap(*_levelNameField, kit::Event::CHANGE, kit::listen(this, &PuzzleAreaView::onLevelNameChanged));

    const LayoutItem save = LayoutData::itemOrDefault(items, "SaveButton");
    auto saveButton = kit::DesktopTheme::makeButton("Save", save.width, save.height);
    saveButton->setName("saveButton");
    saveButton->setPosition(save.x, save.y);
    _debugMenu->addChild(saveButton);
    eventMap.addMap(*saveButton, kit::Event::TRIGGERED, kit::listen(this, &PuzzleAreaView::onSaveTriggered));

    auto puzzleMenu = kit::DesktopTheme::makeButton("Puzzle Menu", PUZZLE_MENU_WIDTH, save.height);
    puzzleMenu->setName("puzzleMenuButton");
    puzzleMenu->setPosition(save.x + save.width + PUZZLE_MENU_GAP, save.y);
    _debugMenu->addChild(puzzleMenu);
    eventMap.addMap(*puzzleMenu, kit::Event::TRIGGERED, kit::listen(this, &PuzzleAreaView::onPuzzleMenuTriggered));

    addChild(_debugMenu);
}

void PuzzleAreaView::dispose() {
    eventMap.removeAllMappedEvents();
    _menuTween = {};
    _debugMenuTween = {};
    _foldEndsTween = {};
    _foldStickerTweens.clear();
    _foldCornersCall = {};
    _foldResultCall = {};
    _foldDoneCall = {};
    _foldSoundCalls.clear();
    _foldOnDone.clear();
    _foldFlaps.clear();
    kit::Sprite::dispose();
    if (_gridView) _gridView->dispose();
    if (_pallettView) _pallettView->dispose();
}

}  // namespace pelk
