#include "game/scenes/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "game/Platform.h"
#include "game/data/ColourTheme.h"
#include "game/data/Constants.h"
#include "game/data/GameStateEvent.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleGroup.h"
#include "game/data/PuzzleLister.h"
#include "game/data/ResumeData.h"
#include "game/data/SoundGroupData.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/model/GameState.h"
#include "game/nativeExtensions/SysAudio.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/CreditsPage.h"
#include "game/view/DebugPage.h"
#include "game/view/MenuPage.h"
#include "game/view/StagePage.h"
#include "game/view/StagePageInd.h"
#include "game/view/TitlePage.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/sound/SoundChannel.h"
#include "kit/service/AchievementsScreen.h"
#include "kit/service/Analytics.h"
#include "kit/sound/SoundTransform.h"
#include "kit/text/TextField.h"
#include "kit/time/WallClock.h"
#include "kit/ui/Check.h"
#include "kit/ui/ScrollContainer.h"
#include "kit/ui/TextInput.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

constexpr const char* PANELS_ITEM = "panels";
constexpr const char* PAGE_INDICATOR_ITEM = "pageInd";
constexpr const char* NEXT_ITEM = "pageNext";
constexpr const char* PREV_ITEM = "pagePrev";
constexpr const char* SCROLLER_AUTO_ITEM = "tableScroller";
constexpr const char* INDICATOR_AUTO_ITEM = "pageIndicator";
constexpr const char* TITLE_ICON_TEXTURE = "menu_square";
constexpr const char* OPEN_ICON_PREFIX = "menu_colour_";
constexpr const char* LOCKED_ICON_PREFIX = "menu_grey_";
constexpr const char* SOUND_GROUPS[] = {"fold_start", "fold_next", "fold_corner"};

// Where the puzzle view's grid sits at full size: the fixed item, then the automatic item once. Its scale is one
// cell on screen; the grid shows turned by a quarter turn, 10 cells across and 16 down.
struct GridProbe {
    double x = 0;
    double y = 0;
    double scale = 1;
    double width() const { return scale * 10; }
    double height() const { return scale * 16; }
};

GridProbe gridProbe() {
    auto probe = std::make_shared<kit::Sprite>();
    const auto layout = Root::layout(PuzzleAreaView::LAYOUT);
    if (auto item = layout ? layout->item("grid") : nullptr) item->applyTo(*probe);
    AutoSizer::instance().addElement(probe, "grid", true);
    AutoSizer::instance().removeElement(probe);
    return {probe->x(), probe->y(), probe->scaleX()};
}

void setCanSleep(bool value) {
    if (auto* platform = Platform::instance()) platform->setCanSleep(value);
}

// Seconds as the analytics parameter, in the shortest form that keeps the milliseconds.
std::string secondsText(double milliseconds) {
    // 12345 ms gives "12.345" and 60000 ms gives "60", without trailing zeros.
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", milliseconds / 1000);
    return text;
}

// The indicator shows from a little past the title page and is whole on the first stage page.
constexpr double INDICATOR_FADE_START = 1.2;
constexpr double INDICATOR_FADE_RATE = 1.25;

// A holder with one image of the texture, or null when the texture does not exist.
std::shared_ptr<kit::DisplayObject> stageIcon(const std::string& textureName) {
    // A null result makes the caller add no icon for that stage.
    auto picture = MenuPage::texture(textureName);
    if (!picture) return nullptr;
    auto holder = std::make_shared<kit::Sprite>();
    holder->addChild(std::make_shared<kit::Image>(picture));
    return holder;
}

}  // namespace

Table::Table() : backgroundSt(std::make_shared<kit::SoundTransform>(1)) {
    Constants::tableLoaded = true;
    if (Root::assets) {
        _allThemes = Root::assets->getAllThemes();
        _tableLayout = Root::assets->getLayout("Table");
    }

    buildPagePanel();
    buildPageButtons();
    addCreditsPage();
    addTitlePage();

    // Put there without a scroll: a scroll's end on the title page would take out the pages a resume chooses
    // before that end arrives.
    _pages->setHorizontalScrollPosition(TITLE_PAGE * _pages->viewWidth());
    updatePageButtonsForIndex(TITLE_PAGE);
    refreshIsTutorial();

    _eventMap.addMap(*this, kit::Event::ADDED_TO_STAGE, kit::listen(this, &Table::onAdded));
    setupSounds();

    _eventMap.addMap(GameState::instance(), GameStateEvent::GS_CHANGE, kit::listen(this, &Table::onUpdateData));

    GameState::instance().checkAchievements();
    if (auto* platform = Platform::instance()) platform->loginGamecenter();
}

void Table::onAdded() {
    if (_hasLookedForResume) return;
    _hasLookedForResume = true;
    if (auto* runtimeStage = stage()) {
        _eventMap.addMap(*runtimeStage, kit::KeyboardEvent::KEY_DOWN, kit::listen(this, &Table::onKeyPress));
        _eventMap.addMap(*runtimeStage, kit::Stage::DEACTIVATE, kit::listen(this, &Table::onDeactivate));
        _eventMap.addMap(*runtimeStage, kit::Stage::ACTIVATE, kit::listen(this, &Table::onActivate));
    }
    auto record = GameState::instance().resume;
    if (!record) return;
    if (const std::string refusal = resumeRefusal(*record); !refusal.empty()) {
        kit::Log::line("[Table] resume record refused: " + refusal);
        return;
    }
    startResume(std::move(record));
}

// Gives the menu back when the puzzle took too long: it undoes what startResume() and gotoPuzzle()
// had hidden or locked, and then lets doneResume() fade the cover.
void Table::onResumeTimeout() {
    _pages->setVisible(true);
    // The scene that never got ready goes with the resume, so that nothing is left waiting on the menu.
    if (_isInPuzzle) dropOpenPuzzle();
    _busyAnimating = false;
    if (_pageInd) _pageInd->setTouchable(true);
    setCanSleep(true);
    doneResume(nullptr);
}

void Table::onKeyPress(kit::KeyboardEvent& event) {
    if (event.keyCode != kit::KeyboardEvent::BACK && event.keyCode != kit::KeyboardEvent::BACKSPACE) return;
    // A key a focused text input takes is typing, not Back; the input may hear it before or after this scene.
    if (event.isDefaultPrevented) return;
    if (event.keyCode == kit::KeyboardEvent::BACKSPACE && kit::TextInput::focused()) return;
    const auto swallow = [&event] {
        event.preventDefault();
        event.stopImmediatePropagation();
    };
    // The service's screen lies over everything: Back is its own.
    if (auto* runtimeStage = stage(); runtimeStage && kit::AchievementsScreen::closeShown(*runtimeStage)) {
        swallow();
        return;
    }
    if (_busyAnimating) {
        swallow();
        return;
    }
    if (_isInPuzzle) {
        discardActivePuzzle(*_isInPuzzle);
        swallow();
        return;
    }
    if (_pages->horizontalPageIndex() != TITLE_PAGE) {
        pagesScrollControl(TITLE_PAGE, 0, BACK_SCROLL_SECONDS);
        swallow();
    }
}

void Table::onDeactivate() {
    backgroundSt->volume = 0;
    // Changing the transform's volume alone is not heard; it has to be applied to the channel.
    backgroundSt->applyTo(backgroundSC.get());
    setCanSleep(true);
}

void Table::onActivate() {
    // With a puzzle open and the game music off, the music stays silent on return.
    if (!_isInPuzzle || GameState::instance().enabledGameMusic()) fadeMusicTo(1, MUSIC_IN_SECONDS, 0);
}

void Table::onScroll() {
    if (_pages->viewWidth() <= 0) return;
    const double position = _pages->horizontalScrollPosition() / _pages->viewWidth();
    // At position 2.3 pages 2 and 3 are in view, and the others are hidden.
    const int shown = static_cast<int>(std::floor(position));
    const auto& pages = _pages->children();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        pages[i]->setVisible(index == shown || index == shown + 1);
    }
    // The indicator's first icon stands for the title page, which is page 1, hence the step of
    // one.
    if (_pageInd) _pageInd->setSelected(position - 1, 0);
    setIndicatorAlpha(position);
}

void Table::pagePanel_startScroll() {
    // A press that turns into a drag must not open a puzzle when the finger lifts.
    _currentPressTouch.reset();
    _isScrolling = true;
    _pages->setTouchable(false);
}

void Table::pagePanel_stopScroll() {
    _currentPressTouch.reset();
    _isScrolling = false;
    _pages->setTouchable(true);
    updatePageButtonsForIndex(_pages->horizontalPageIndex());
}

void Table::pagePanel_changeHandler() {
    if (isInPuzzle()) return;
    for (const auto& [name, theme] : _allThemes) theme->unloadAssets();
    const int index = _pages->horizontalPageIndex();
    if (index == CREDITS_PAGE || index == TITLE_PAGE) {
        pagesRemoveAllStages();
        _titlePage->refreshPercentage();
    }
}

void Table::pageIndicator_changeHandler() {
    pagesScrollControl(_pageInd->getSelected() + 1, 0, INDICATOR_SCROLL_SECONDS);
}

void Table::pageIndicator_pressIcon() {}

void Table::onPressNextStage() {
    const int next = _pages->horizontalPageIndex() + 1;
    if (next >= _pages->horizontalPageCount()) return;
    pagesScrollControl(next, 0, PAGE_BUTTON_SCROLL_SECONDS);
}

void Table::onPressPrevStage() {
    const int previous = _pages->horizontalPageIndex() - 1;
    if (previous < 0) return;
    pagesScrollControl(previous, 0, PAGE_BUTTON_SCROLL_SECONDS);
}

void Table::onUpdateData(GameStateEvent& event) {
    GameState& state = GameState::instance();
    const PuzzleLister& lister = PuzzleLister::instance();
    for (const std::string& name : event.updatedLevels) {
        const auto puzzle = Root::puzzle(name);
        const auto stage = puzzle ? lister.getStageForPuzzle(name) : nullptr;
        if (!stage) continue;
        const int best = state.isLevelDone(name);
        const Reward reward = rewardForBest(best, puzzle->gold, puzzle->silver);
        if (auto shown = std::dynamic_pointer_cast<StagePage>(_pages->getChildByName(stage->name))) {
            addStageIcon(*shown, *puzzle, *stage, reward, best, StagePage::ANIM_CLOUD);
        } else if (auto page = builtStagePage(stage->name)) {
            // Out of sight: drawn at once, so that the group shows the new result when it is chosen again.
            addStageIcon(*page, *puzzle, *stage, reward, best);
        }
    }
    if (!isInPuzzle()) {
        refreshIsTutorial();
        refreshStagePagesAll(false);
    }
    state.checkAchievements();
}

void Table::onPressClassic() {
    if (!isScrolling()) setPagesClassic();
}

void Table::onPressPremium() {
    if (!isScrolling()) setPagesPremium();
}

void Table::onPressIButton() { pagesScrollControl(CREDITS_PAGE, 0, CREDITS_SCROLL_SECONDS); }

void Table::onPressDebugButton() {
    if (!_debugPage) {
        _debugPage = DebugPage::create();
        if (!_debugPage) return;
        _eventMap.addMap(*_debugPage, PuzzleMenuVCEvent::GOTO_LEVEL_SELECT,
                         kit::listen(this, &Table::onMenuGotoPuzzle));
    }
    addChild(_debugPage);
}

void Table::onMenuGotoPuzzle(PuzzleMenuVCEvent& event) {
    // Any puzzle, whatever its stage and whether that stage is open.
    if (event.puzzle) gotoPuzzle(event.puzzle->name);
}

void Table::onPressToggleMusic() {
    const bool value = _creditsPage->musicCheck()->isSelected();
    // Stored before the fade, because fadeMusicTo() reads the option and would otherwise still act
    // on the old one.
    GameState::instance().setEnabledMusic(value);
    if (value) fadeMusicTo(1, MUSIC_IN_SECONDS, 0);
    else fadeMusicTo(0, MUSIC_OUT_SECONDS, 0);
}

void Table::onPressToggleGameMusic() {
    // No volume changes now; the option is read when a puzzle opens or the game becomes active
    // again.
    GameState::instance().setEnabledGameMusic(_creditsPage->gameMusicCheck()->isSelected());
}

void Table::onPressToggleSoundFX() {
    if (auto* platform = Platform::instance()) platform->logoutGamecenter();
    GameState::instance().setEnabledSoundFX(_creditsPage->soundFXCheck()->isSelected());
}

void Table::onTouchPuzzle(kit::TouchEvent& event) {
    if (isScrolling() || isInPuzzle()) return;
    auto* image = dynamic_cast<kit::DisplayObject*>(event.currentTarget());
    if (!image) return;
    if (auto began = event.getTouch(image, kit::Touch::BEGAN)) {
        _currentPressTouch = began;
        return;
    }
    auto ended = event.getTouch(image, kit::Touch::ENDED);
    if (!ended || ended != _currentPressTouch) return;
    _currentPressTouch.reset();
    const std::string name = image->name();
    if (_currentPuzzleGroup == GROUP_CLASSIC && _lastIsTutorial && name != TUTORIAL_PUZZLE) return;
    _openPuzzleDC = kit::Juggler::instance().delayCall([this, name] { gotoPuzzle(name); }, PUZZLE_OPEN_DELAY_SECONDS,
                                                       guard());
}

std::shared_ptr<kit::DisplayObject> Table::drawResultIcon(Reward reward) { return StagePage::drawResultIcon(reward); }

void Table::setMusic(std::shared_ptr<kit::SoundChannel> music, bool isAudible) {
    backgroundSC = std::move(music);
    if (!isAudible) backgroundSt->volume = 0;
}

// Gives the position in the list, or -1 when the name is not there; the callers mostly use it as a
// test of membership.
int Table::getNumberOfPuzzle(const std::string& name, const std::vector<std::string>& list) {
    const auto found = std::find(list.begin(), list.end(), name);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::shared_ptr<Game> Table::gotoPuzzle(const std::string& name, Game::ReadyCallback doneFunc) {
    auto puzzle = Root::puzzle(name);
    if (!puzzle) return nullptr;
    if (_pageInd) _pageInd->setTouchable(false);
    auto scene = std::make_shared<Game>();
    _busyAnimating = true;
    if (_isInPuzzle) dropOpenPuzzle();
    _isInPuzzle = scene;
    _isLeavingPuzzle = false;
    _completed.reset();
    _pages->setTouchable(false);
    if (!doneFunc) {
        doneFunc = [this, alive = guard()](Game& ready) {
            if (alive.isAlive()) doneGotoPuzzle(ready);
        };
    }
    scene->forcePuzzle(puzzle, std::move(doneFunc));
    updatePageButtonsForIndex(IN_PUZZLE);
    if (auto* platform = Platform::instance()) {
        platform->setCanSleep(false);
        platform->setImmersive(true);
    }
    return scene;
}

void Table::doneGotoPuzzle(Game& scene) {
    // A scene replaced or dropped before its theme loaded is shown no more.
    if (&scene != _isInPuzzle.get()) return;
    const auto shown = _isInPuzzle;
    const std::string name = shown->nextPuzzle() ? shown->nextPuzzle()->name : std::string();
    fadeInBGCover();
    shown->animIn();
    Root::playSound(PICKUP_SOUND);
    // Every time it opens from its place, solved or not; a resume does not run it.
    if (name == TUTORIAL_PUZZLE) shown->runTutorial();
    addChild(shown);

    if (!placeOverThumbnail(*shown, name)) {
        shown->setPosition(0, 0);
        shown->setScale(1);
    }
    shown->setTouchable(false);
    auto grow = kit::Juggler::instance().tween(shown, GROW_SECONDS, {{"x", 0}, {"y", 0}, {"scaleX", 1}, {"scaleY", 1}},
                                               kit::Transitions::EASE_IN_OUT);
    grow->setOwner(guard()).onComplete([this] { growFinished(); });
    _growTween = grow;

    if (!GameState::instance().enabledGameMusic()) fadeMusicTo(0, MUSIC_IN_PUZZLE_OUT_SECONDS);
}

void Table::growFinished() {
    if (_isInPuzzle) _isInPuzzle->setTouchable(true);
    // The menu is hidden a little later, once the puzzle covers it. Leaving before that calls
    // showMenu(true), which cancels this call, so the menu cannot vanish under a puzzle that is
    // sliding away.
    _menuDisableDC = kit::Juggler::instance().delayCall([this] { showMenu(false); }, MENU_HIDE_DELAY_SECONDS, guard());
    _busyAnimating = false;
}

// Looks among the panel's children, so a stage of the group that is not chosen gives null even
// when its page has been built.
std::shared_ptr<StagePage> Table::shownPageOf(const std::string& puzzleName) const {
    const auto stage = PuzzleLister::instance().getStageForPuzzle(puzzleName);
    if (!stage) return nullptr;
    return std::dynamic_pointer_cast<StagePage>(_pages->getChildByName(stage->name));
}

// Scales and moves the whole scene so that its grid lies over the small picture, which is where
// the growth begins. Returns false, leaving the scene untouched, when there is no picture to start
// from.
bool Table::placeOverThumbnail(Game& scene, const std::string& puzzleName) {
    const auto page = shownPageOf(puzzleName);
    const auto place = page ? page->place(puzzleName) : nullptr;
    const auto thumbnail = place ? place->getChildByName(StagePage::RENDER) : nullptr;
    if (!thumbnail) return false;
    const GridProbe grid = gridProbe();
    // The width is the divisor for the scale below.
    if (grid.width() <= 0) return false;
    const kit::Rectangle local = thumbnail->getBounds(thumbnail.get());
    const kit::Point r = thumbnail->getTransformationMatrix(this).transformPoint(local.width, 0);
    const kit::Matrix toScene = place->getTransformationMatrix(this);
    const kit::Point o = toScene.transformPoint(0, 0);
    const kit::Point q = toScene.transformPoint(thumbnail->width(), thumbnail->height());
    // The picture's width on screen over the grid's full width: 90 over 300 gives 0.3.
    const double k = (q.x - o.x) / grid.width();
    scene.setScale(k);
    // Solves scene.x + grid.x * k = r.x. With r.x at 200, grid.x at 40 and k at 0.3 the scene goes
    // to 188, and its grid to 188 + 12 = 200.
    scene.setX(r.x - grid.x * k);
    // Puts the grid's origin one scaled grid height below r.y, as the grid shows turned. With r.y
    // at 100, a height of 480, grid.y at 500 and k at 0.3 the scene goes to 94, and the origin to
    // 94 + 150 = 244, which is 100 + 144. A grid.y of 0 takes r.y as it is.
    scene.setY(grid.y != 0 ? r.y + (grid.height() - grid.y) * k : r.y);
    return true;
}

void Table::fadeInBGCover() {
    if (!std::dynamic_pointer_cast<kit::Image>(bgRef)) return;
    // Made once and used again for later puzzles; the lines below fit it to the background each
    // time, because the layout may have changed in between.
    if (!_bgCover) {
        _bgCover = std::make_shared<kit::Quad>(bgRef->width(), bgRef->height(), 0);
        _bgCover->setTouchable(false);
    }
    _bgCover->setRotation(bgRef->rotation());
    _bgCover->setWidth(bgRef->width());
    _bgCover->setHeight(bgRef->height());
    _bgCover->setPosition(bgRef->x(), bgRef->y());
    addChild(_bgCover);
    _bgCover->setVisible(true);
    _bgCover->setAlpha(0);
    auto fade = kit::Juggler::instance().tween(_bgCover, COVER_FADE_IN_SECONDS, {{"alpha", 1}});
    // Once the cover is opaque, the background behind it need not be drawn. showMenu(true) makes
    // it visible again.
    fade->setDelay(COVER_FADE_IN_DELAY_SECONDS).setOwner(guard()).onComplete([this] {
        if (bgRef) bgRef->setVisible(false);
    });
    _bgCoverFade = fade;
}

void Table::discardActivePuzzle(Game& scene) {
    // A scene that is no longer the open one has no say here.
    if (&scene != _isInPuzzle.get()) return;
    const auto leaving = _isInPuzzle;
    _busyAnimating = true;
    _isLeavingPuzzle = true;
    leaving->setTouchable(false);
    // The menu must be visible before the puzzle slides off it.
    showMenu(true);
    leaving->animOutDiscard();
    const double away = _bgCover ? _bgCover->width() : Constants::layoutWidth;
    // A growth still running would pull x back to 0 against the slide.
    _growTween = {};
    auto slide =
        kit::Juggler::instance().tween(leaving, DISCARD_SLIDE_SECONDS, {{"x", away}}, kit::Transitions::EASE_IN);
    slide->setDelay(DISCARD_SLIDE_DELAY_SECONDS).setOwner(guard()).onComplete([this] { doneDiscard(); });
    _discardSlide = slide;
    fadeMusicTo(1, MUSIC_BACK_SECONDS, MUSIC_BACK_DELAY_SECONDS);
    GameState::instance().save();
}

// The puzzle is dropped first, because the page refresh below does nothing while one is open.
void Table::doneDiscard() {
    if (_isInPuzzle) {
        dropOpenPuzzle();
        if (_pageInd) _pageInd->setTouchable(true);
        updatePageButtonsForIndex(_pages->horizontalPageIndex());
        refreshIsTutorial();
        refreshStagePagesAll(false);
    }
    _busyAnimating = false;
    setCanSleep(true);
}

// The one place where an open puzzle is taken away. It cancels the tweens that move the scene
// first, so that none of their endings runs for a scene that is gone, and it can be called with no
// puzzle open.
void Table::dropOpenPuzzle() {
    _growTween = {};
    _discardSlide = {};
    _shrinkTween = {};
    _isLeavingPuzzle = false;
    _completed.reset();
    // The local pointer keeps the scene alive through its removal and disposal, while the rest of
    // the menu already sees no puzzle.
    auto scene = std::exchange(_isInPuzzle, nullptr);
    _pages->setTouchable(true);
    if (!scene) return;
    removeChild(scene.get());
    scene->dispose();
}

void Table::completeActivePuzzle(Game& scene) {
    if (&scene != _isInPuzzle.get()) return;
    const auto solved = _isInPuzzle;
    _busyAnimating = true;
    solved->setTouchable(false);
    if (const auto solvedNow = solved->snapshot()) {
        _completed = CompletedAttempt{solvedNow->record.puzzle, solvedNow->record.turns};
    }
    showMenu(true);
    solved->animOutComplete([this, alive = guard()](std::shared_ptr<const StageData> stage,
                                                    std::shared_ptr<PuzzleData> puzzle, Reward reward, int numTurns) {
        if (alive.isAlive()) shrinkAnimation(std::move(stage), std::move(puzzle), reward, numTurns);
    });
    fadeMusicTo(1, MUSIC_BACK_SECONDS, MUSIC_BACK_DELAY_SECONDS);
}

void Table::shrinkAnimation(std::shared_ptr<const StageData> stage, std::shared_ptr<PuzzleData> puzzle, Reward reward,
                            int numTurns) {
    const auto finish = [this, stage, puzzle, reward, numTurns] { doneComplete(stage, puzzle, reward, numTurns); };
    const int best = puzzle ? GameState::instance().isLevelDone(puzzle->name) : 0;
    const bool isKept = (reward == Reward::PASSED || reward == Reward::PERFECT) &&
                        (best == 0 || numTurns <= best);
    const bool isStaged = stage && puzzle && getNumberOfPuzzle(puzzle->name, stage->puzzles) >= 0;
    const auto page = isStaged ? std::dynamic_pointer_cast<StagePage>(_pages->getChildByName(stage->name)) : nullptr;
    const auto place = page && page->menuBatch() ? page->place(puzzle->name) : nullptr;
    if (!isKept || !_isInPuzzle || !place) {
        finish();
        return;
    }

    const auto scoreItem = _tableLayout ? _tableLayout->item("puzzleScorePlace") : nullptr;
    const double itemX = scoreItem ? scoreItem->x : 0;
    const double itemY = scoreItem ? scoreItem->y : 0;
    const kit::Matrix toScene = place->getTransformationMatrix(this);
    const kit::Point t = toScene.transformPoint(itemX, itemY);
    const kit::Point t2 = toScene.transformPoint(itemX + SCORE_PLACE_SIDE, itemY + SCORE_PLACE_SIDE);
    const GridProbe grid = gridProbe();
    const double k = grid.width() > 0 ? (t2.x - t.x) / grid.width() : 0;

    auto shrink = kit::Juggler::instance().tween(_isInPuzzle->puzzleView(), SHRINK_SECONDS,
                                                 {{"x", t.x - grid.x * k}, {"y", t.y}, {"scaleX", k}, {"scaleY", k}},
                                                 kit::Transitions::EASE_IN);
    shrink->setDelay(SHRINK_DELAY_SECONDS).setOwner(guard()).onComplete(finish);
    _shrinkTween = shrink;
    _landingSoundDC = kit::Juggler::instance().delayCall([] { Root::playSound(LANDING_SOUND); }, LANDING_SOUND_SECONDS,
                                                         guard());
}

void Table::doneComplete(std::shared_ptr<const StageData> stage, std::shared_ptr<PuzzleData> puzzle, Reward reward,
                         int numTurns) {
    const bool wasRecorded = _completed && _completed->isRecorded;
    if (_isInPuzzle) dropOpenPuzzle();
    _busyAnimating = false;
    setCanSleep(true);
    if (_pageInd) _pageInd->setTouchable(true);
    if (!puzzle) return;

    GameState& state = GameState::instance();
    const int best = state.isLevelDone(puzzle->name);
    if (stage && best != 0 && best <= numTurns && !wasRecorded) {
        if (reward == Reward::NOT_PASSED && puzzle->name == TUTORIAL_PUZZLE) {
            state.submitAchievment(FAILED_FIRST_ACHIEVEMENT, 1, true, false);
        }
        return;
    }
    if (!stage) return;
    if (!wasRecorded) recordResult(*puzzle, reward, numTurns);
    if (auto page = std::dynamic_pointer_cast<StagePage>(_pages->getChildByName(stage->name))) {
        addStageIcon(*page, *puzzle, *stage, reward, numTurns);
    }
    refreshIsTutorial();
    refreshStagePagesAll(true);
    updatePageButtonsForIndex(_pages->horizontalPageIndex());
}

bool Table::recordResult(const PuzzleData& puzzle, Reward reward, int numTurns) {
    GameState& state = GameState::instance();
    const int best = state.isLevelDone(puzzle.name);
    if (best != 0 && best <= numTurns) return false;
    const std::map<std::string, std::string> timeTaken = {
        {"timeTaken", secondsText(state.getTotalLevelTime(puzzle.name))}};
    if (reward == Reward::PASSED) {
        kit::Analytics::logEvent(FIRST_COMPLETE_EVENT + puzzle.name, timeTaken);
    } else if (reward == Reward::PERFECT) {
        if (best == 0) kit::Analytics::logEvent(FIRST_COMPLETE_EVENT + puzzle.name, timeTaken);
        kit::Analytics::logEvent(FIRST_PERFECT_EVENT + puzzle.name, timeTaken);
    }
    state.setLevelDone(puzzle.name, numTurns);
    return true;
}

std::string Table::resumeRefusal(const ResumeData& record) const {
    // A player's own puzzle may have been deleted since.
    const auto puzzle = Root::puzzle(record.puzzle);
    if (!puzzle) return "no puzzle is named " + record.puzzle;
    if (std::string refusal = openRefusal(record.puzzle); !refusal.empty()) return refusal;
    const auto theme = ColourTheme::findTheme(puzzle->theme());
    return record.refusalFor(*puzzle, theme ? theme->numColours : 0);
}

std::string Table::openRefusal(const std::string& puzzleName) const {
    // The developer puzzle list opens any puzzle, whatever its stage and whether that stage is open.
    if (Constants::developerMode) return {};
    const PuzzleLister& lister = PuzzleLister::instance();
    const auto stage = lister.getStageForPuzzle(puzzleName);
    if (!stage) return "puzzle " + puzzleName + " is in no stage";
    GameState& state = GameState::instance();
    for (const auto& [groupName, group] : lister.puzzleGroups()) {
        const int place = getNumberOfPuzzle(stage->name, group->stages);
        if (place < 0) continue;
        // In a sequence a stage opens once every stage before it is passed.
        for (int before = 0; group->unlockType == PuzzleGroup::SEQUENCE && before < place; ++before) {
            if (!state.isStageDone(group->stages[static_cast<std::size_t>(before)])) {
                return "puzzle " + puzzleName + " is in the locked stage " + stage->name;
            }
        }
        if (groupName == GROUP_CLASSIC && puzzleName != TUTORIAL_PUZZLE && state.isLevelDone(TUTORIAL_PUZZLE) == 0) {
            return "puzzle " + puzzleName + " waits for the tutorial";
        }
    }
    return {};
}

// Opens the recorded puzzle behind a cover that looks like the background. The menu scrolls to the
// puzzle's stage meanwhile, so the right page is there when the player leaves. Either doneResume()
// ends this, or the timeout does when the puzzle does not get ready.
void Table::startResume(std::shared_ptr<ResumeData> record) {
    _resume = std::move(record);
    buildResumeCover();
    _resumeTimeout = kit::Juggler::instance().delayCall([this] { onResumeTimeout(); }, RESUME_TIMEOUT_SECONDS, guard());
    scrollToStageOf(_resume->puzzle);
    addChild(_resumeCover);
    _pages->setVisible(false);
    _resumeOpenDC = kit::Juggler::instance().delayCall(
        [this] {
            // The record is let go when the resume ends, so there may be nothing left to open.
            if (!_resume) return;
            gotoPuzzle(_resume->puzzle, [this, alive = guard()](Game& ready) {
                if (alive.isAlive()) doneResume(&ready);
            });
        },
        RESUME_OPEN_DELAY_SECONDS, guard());
}

void Table::buildResumeCover() {
    _resumeCover = std::make_shared<kit::Sprite>();
    const double width = bgRef ? bgRef->width() : Constants::layoutWidth;
    const double height = bgRef ? bgRef->height() : Constants::layoutHeight;
    if (auto background = std::dynamic_pointer_cast<kit::Image>(bgRef)) {
        auto picture = std::make_shared<kit::Image>(background->texture());
        picture->setWidth(width);
        picture->setHeight(height);
        _resumeCover->addChild(picture);
    }
    const auto credits = Root::layout("Credits");
    const auto textArea = credits ? credits->item("textArea") : nullptr;
    const double textWidth = textArea ? textArea->width : width;
    auto text = std::make_shared<kit::TextField>(textWidth, textArea ? textArea->height : 60, RESUMING_TEXT,
                                                 Root::uiFont, textArea ? textArea->scaleX : 30,
                                                 CreditsPage::TEXT_COLOUR);
    text->setAlpha(CreditsPage::TEXT_ALPHA);
    text->setPivotX(textWidth / 2);
    text->setPosition(width / 2, height / 3);
    _resumeCover->addChild(text);
}

void Table::scrollToStageOf(const std::string& puzzleName) {
    const auto stage = PuzzleLister::instance().getStageForPuzzle(puzzleName);
    refreshStagePagesClassic(false);
    auto scrollTo = [this](const std::vector<std::shared_ptr<StagePage>>& pages, const std::string& stageName,
                           void (Table::*choose)(bool)) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i]->name() != stageName) continue;
            (this->*choose)(false);
            pagesScrollControl(TITLE_PAGE, 0, 0);
            pagesScrollControl(static_cast<int>(i) + FIRST_STAGE_PAGE, 0, RESUME_SCROLL_SECONDS);
            return true;
        }
        return false;
    };
    if (!stage || scrollTo(_classicStagePages, stage->name, &Table::setPagesClassic)) return;
    // A locked classic stage leaves the classic pages in the panel.
    const auto& groups = PuzzleLister::instance().puzzleGroups();
    const auto premium = groups.find(GROUP_PREMIUM);
    if (premium == groups.end() || getNumberOfPuzzle(stage->name, premium->second->stages) < 0) return;
    refreshStagePagesPremium(false);
    scrollTo(_premiumStagePages, stage->name, &Table::setPagesPremium);
}

void Table::doneResume(Game* scene) {
    if (scene && scene == _isInPuzzle.get() && _resume) {
        const auto shown = _isInPuzzle;
        fadeInBGCover();
        addChild(shown);
        addChild(_resumeCover);
        showMenu(false);
        if (!GameState::instance().enabledGameMusic()) fadeMusicTo(0, MUSIC_IN_PUZZLE_OUT_SECONDS);
        shown->animIn();
        shown->restore(*_resume);
        _busyAnimating = false;
    }
    if (_resumeCover) {
        auto fade = kit::Juggler::instance().tween(_resumeCover, RESUME_COVER_FADE_SECONDS, {{"alpha", 0}});
        fade->setDelay(RESUME_COVER_FADE_DELAY_SECONDS).setOwner(guard()).onComplete([this] {
            if (auto cover = std::exchange(_resumeCover, nullptr)) cover->removeFromParent(true);
        });
        _resumeCoverFade = fade;
    }
    _resumeTimeout = {};
    _resumeOpenDC = {};
    _resume.reset();
}

void Table::makeResume() {
    if (!_isInPuzzle || _isLeavingPuzzle) return;
    const auto snapshot = _isInPuzzle->snapshot();

    // A solved attempt is recorded now: its fold-down and shrink would have recorded it, and will not run.
    if (!_completed && snapshot && snapshot->isSolved) {
        _completed = CompletedAttempt{snapshot->record.puzzle, snapshot->record.turns};
    }
    if (_completed) {
        if (_completed->isRecorded) return;
        _completed->isRecorded = true;
        const auto puzzle = Root::puzzle(_completed->puzzle);
        const auto stage = PuzzleLister::instance().getStageForPuzzle(_completed->puzzle);
        if (puzzle && stage) {
            const int turns = _completed->turns;
            recordResult(*puzzle, rewardForBest(turns, puzzle->gold, puzzle->silver), turns);
        }
        return;
    }

    if (!snapshot) return;
    if (auto* platform = Platform::instance()) platform->saveResume(snapshot->record);
    GameState::instance().saveToResume(snapshot->record);
}

void Table::buildPagePanel() {
    const auto bg = _tableLayout ? _tableLayout->item(MenuPage::BACKING_ITEM) : nullptr;
    // The backing picture sets the panel's size, with the layout's size in its place when the item
    // is missing.
    _pages = std::make_shared<kit::ScrollContainer>(bg ? bg->width : Constants::layoutWidth,
                                                    bg ? bg->height : Constants::layoutHeight);
    if (auto item = _tableLayout ? _tableLayout->item(PANELS_ITEM) : nullptr) item->applyTo(*_pages);
    AutoSizer::instance().addElement(_pages, SCROLLER_AUTO_ITEM);
    // At the bottom of the list, so buttons, indicator and puzzles lie above the pages.
    addChildAt(_pages, 0);
    // Two handlers hear the end of a scroll: one tidies up the pages, the other opens the panel to
    // input again.
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL_COMPLETE, kit::listen(this, &Table::pagePanel_changeHandler));
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL_COMPLETE, kit::listen(this, &Table::pagePanel_stopScroll));
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL_START, kit::listen(this, &Table::pagePanel_startScroll));
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL, kit::listen(this, &Table::onScroll));
}

void Table::buildPageButtons() {
    // A button missing from the layout stays null, and updatePageButtonsForIndex() passes over it.
    auto make = [this](const char* itemName, void (Table::*handler)()) -> std::shared_ptr<kit::Button> {
        auto item = _tableLayout ? _tableLayout->item(itemName) : nullptr;
        if (!item) return nullptr;
        auto button = std::make_shared<kit::Button>(MenuPage::texture("arrowNextButtonUp"), "",
                                                    MenuPage::texture("arrowNextButtonDown"),
                                                    MenuPage::texture("arrowNextButtonOver"));
        item->applyTo(*button);
        addChild(button);
        _eventMap.addMap(*button, kit::Event::TRIGGERED, kit::listen(this, handler));
        return button;
    };
    _nextButton = make(NEXT_ITEM, &Table::onPressNextStage);
    _prevButton = make(PREV_ITEM, &Table::onPressPrevStage);
}

void Table::addCreditsPage() {
    _creditsPage = std::make_shared<CreditsPage>(_tableLayout.get(),
                                                 Root::layout("Credits").get());
    _eventMap.addMap(*_creditsPage->musicCheck(), kit::Event::CHANGE, kit::listen(this, &Table::onPressToggleMusic));
    _eventMap.addMap(*_creditsPage->gameMusicCheck(), kit::Event::CHANGE,
                     kit::listen(this, &Table::onPressToggleGameMusic));
    _eventMap.addMap(*_creditsPage->soundFXCheck(), kit::Event::CHANGE,
                     kit::listen(this, &Table::onPressToggleSoundFX));
    _pages->addChild(_creditsPage);
}

void Table::addTitlePage() {
    _titlePage = std::make_shared<TitlePage>(_tableLayout.get(),
                                            Root::layout("Title").get());
    _eventMap.addMap(*_titlePage->classicButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressClassic));
    _eventMap.addMap(*_titlePage->premiumButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressPremium));
    _eventMap.addMap(*_titlePage->iButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressIButton));
    _eventMap.addMap(*_titlePage->debugButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressDebugButton));
    _pages->addChild(_titlePage);
}

void Table::pagesScrollControl(int horizontalPageIndex, int verticalPageIndex, double animationDuration) {
    _pages->scrollToPageIndex(horizontalPageIndex, verticalPageIndex, animationDuration);
    // The buttons fit the target page while the scroll is still running; pagePanel_stopScroll()
    // sets them again for the page that was really reached.
    updatePageButtonsForIndex(horizontalPageIndex);
}

void Table::updatePageButtonsForIndex(int horizontalPageIndex) {
    const int last = _pages->horizontalPageCount() - 1;
    auto update = [](const std::shared_ptr<kit::Button>& button, kit::TweenHandle& fade, bool isHidden) {
        if (!button) return;
        // An earlier fade has to go before the alpha is compared, or it would carry on past the
        // test. A button caught at 0.4 on its way out then fades from 0.4 back to 1.
        fade = {};
        kit::Juggler::instance().removeTweens(button.get());
        const double target = isHidden ? 0 : 1;
        if (button->alpha() == target) return;
        fade = kit::Juggler::instance().tween(button, PAGE_BUTTON_FADE_SECONDS, {{"alpha", target}});
    };
    // IN_PUZZLE stands for no page at all and hides both buttons.
    update(_prevButton, _prevButtonFade, horizontalPageIndex == IN_PUZZLE || horizontalPageIndex == CREDITS_PAGE);
    // From the title page the stages are entered through the group buttons, so there is no next
    // button there.
    update(_nextButton, _nextButtonFade,
           horizontalPageIndex == IN_PUZZLE || horizontalPageIndex == TITLE_PAGE || horizontalPageIndex == last);
}

void Table::setPagesClassic(bool animate) { setPagesForGroup(GROUP_CLASSIC, animate); }

void Table::setPagesPremium(bool animate) { setPagesForGroup(GROUP_PREMIUM, animate); }

void Table::setPagesForGroup(const std::string& groupName, bool animate) {
    pagesRemoveAllStages();
    _currentPuzzleGroup = groupName;
    if (groupName == GROUP_CLASSIC) refreshStagePagesClassic(false);
    else refreshStagePagesPremium(false);
    for (const auto& page : pagesOfGroup(groupName)) _pages->addChild(page);
    if (!animate) return;
    _groupScrollDC = kit::Juggler::instance().delayCall(
        [this] { pagesScrollControl(FIRST_STAGE_PAGE, 0, GROUP_SCROLL_SECONDS); }, GROUP_SCROLL_DELAY_SECONDS,
        guard());
}

void Table::pagesRemoveAllStages() {
    // The pages leave the panel but stay in their group's list, with their icons, for the next
    // time the group is chosen.
    if (_pages->numChildren() > FIRST_STAGE_PAGE) _pages->removeChildren(FIRST_STAGE_PAGE);
    if (_pageInd) _pageInd->setVisible(false);
    _currentPuzzleGroup.reset();
}

void Table::refreshStagePagesAll(bool shouldScroll) {
    if (_currentPuzzleGroup == GROUP_CLASSIC) refreshStagePagesClassic(shouldScroll);
    else if (_currentPuzzleGroup == GROUP_PREMIUM) refreshStagePagesPremium(shouldScroll);
}

void Table::refreshStagePagesClassic(bool shouldScroll) {
    _currentPuzzleGroup = GROUP_CLASSIC;
    refreshStagePages(GROUP_CLASSIC, _classicStagePages, shouldScroll);
}

void Table::refreshStagePagesPremium(bool shouldScroll) {
    _currentPuzzleGroup = GROUP_PREMIUM;
    refreshStagePages(GROUP_PREMIUM, _premiumStagePages, shouldScroll);
}

std::vector<std::shared_ptr<StagePage>>& Table::pagesOfGroup(const std::string& groupName) {
    return groupName == GROUP_CLASSIC ? _classicStagePages : _premiumStagePages;
}

void Table::refreshStagePages(const std::string& groupName, std::vector<std::shared_ptr<StagePage>>& stagePageArray,
                              bool shouldScroll) {
    if (isInPuzzle()) return;
    const int selection = _pageInd ? _pageInd->getSelected() : 0;
    refreshPageInd();
    _pageInd->addPageIcon(std::make_shared<kit::Image>(MenuPage::texture(TITLE_ICON_TEXTURE)));

    const PuzzleLister& lister = PuzzleLister::instance();
    const auto found = lister.puzzleGroups().find(groupName);
    const std::shared_ptr<const PuzzleGroup> group = found == lister.puzzleGroups().end() ? nullptr : found->second;
    const std::vector<std::string> noStages;
    const std::vector<std::string>& stages = group ? group->stages : noStages;
    const std::string unlockType = group ? group->unlockType : std::string();
    const bool isSequence = unlockType == PuzzleGroup::SEQUENCE;

    GameState& state = GameState::instance();
    int lastBuilt = -1;
    std::shared_ptr<StagePage> firstBuilt;
    // In a sequence a locked stage locks every stage after it, so the open stages are always the first pages and
    // each icon stands for the page at its place.
    bool isLocked = false;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto stage = lister.getStageByName(stages[i]);
        if (!stage) continue;
        isLocked = isLocked || (isSequence && i > 0 && !state.isStageDone(stages[i - 1]));
        const bool isOpen = !isLocked;
        if (isOpen) {
            // A built page stays built: results never go back.
            if (_builtStages.insert(stage->name).second) {
                auto page = makeStagePage(*stage, static_cast<int>(i), unlockType);
                stagePageArray.push_back(page);
                _pages->addChild(page);
                lastBuilt = static_cast<int>(i);
                if (i == 0) firstBuilt = page;
            }
            if (auto icon = stageIcon(OPEN_ICON_PREFIX + stage->name)) _pageInd->addPageIcon(icon);
        } else {
            if (auto icon = stageIcon(LOCKED_ICON_PREFIX + stage->name)) _pageInd->addPageIconDisabled(icon);
        }
    }

    if (isSequence && firstBuilt) {
        if (refreshIsTutorial()) firstBuilt->addTutorialCover(*lister.getStageByName(stages[0]));
    }
    _pageInd->setSelected(selection, 0);

    if (lastBuilt >= 0 && shouldScroll) {
        _pages->setTouchable(false);
        _autoScrollDC = kit::Juggler::instance().delayCall(
            [this, page = lastBuilt + FIRST_STAGE_PAGE] {
                if (!isScrolling()) pagesScrollControl(page, 0, AUTO_SCROLL_SECONDS);
            },
            AUTO_SCROLL_DELAY_SECONDS, guard());
    }
}

void Table::refreshPageInd() {
    // The old indicator has to leave the display list, the event map and the sizer before it is
    // disposed, or its listeners and its layout entry would stay behind.
    if (_pageInd) {
        removeChild(_pageInd.get());
        _eventMap.removeMap(*_pageInd, kit::Event::CHANGE, kit::listen(this, &Table::pageIndicator_changeHandler));
        _eventMap.removeMap(*_pageInd, kit::Event::TRIGGERED, kit::listen(this, &Table::pageIndicator_pressIcon));
        AutoSizer::instance().removeElement(_pageInd.get());
        _pageInd->dispose();
    }
    _pageInd = std::make_shared<StagePageInd>();
    if (auto item = _tableLayout ? _tableLayout->item(PAGE_INDICATOR_ITEM) : nullptr) item->applyTo(*_pageInd);
    _eventMap.addMap(*_pageInd, kit::Event::CHANGE, kit::listen(this, &Table::pageIndicator_changeHandler));
    _eventMap.addMap(*_pageInd, kit::Event::TRIGGERED, kit::listen(this, &Table::pageIndicator_pressIcon));
    addChild(_pageInd);
    AutoSizer::instance().addElement(_pageInd, INDICATOR_AUTO_ITEM);
    // Faded as the scroll would fade it, so a new indicator does not flash over the title page.
    setIndicatorAlpha(_pages->viewWidth() > 0 ? _pages->horizontalScrollPosition() / _pages->viewWidth() : 0);
}

void Table::setIndicatorAlpha(double pagePosition) {
    if (!_pageInd) return;
    // Position 1.5, halfway from the title page to the first stage, gives 0.3 * 1.25 = 0.375;
    // position 2 would give 1.
    const double alpha =
        pagePosition >= FIRST_STAGE_PAGE ? 1 : std::max(pagePosition - INDICATOR_FADE_START, 0.0) * INDICATOR_FADE_RATE;
    if (_pageInd->alpha() != alpha) _pageInd->setAlpha(alpha);
}

std::shared_ptr<StagePage> Table::makeStagePage(const StageData& data, int /*count*/,
                                                const std::string& /*unlockType*/) {
    return std::make_shared<StagePage>(data, _tableLayout, kit::listen(this, &Table::onTouchPuzzle));
}

void Table::addStageIcon(StagePage& page, const PuzzleData& puzzle, const StageData& stage, Reward reward, int numTurns,
                         std::string_view animType) {
    page.addStageIcon(puzzle, stage, reward, numTurns, animType);
}

// The tutorial lasts until its puzzle has a result. Nothing more happens while the answer is the
// same as last time, so the cover is told to fade when the state changes and not at each refresh.
bool Table::refreshIsTutorial() {
    const bool flag = GameState::instance().isLevelDone(TUTORIAL_PUZZLE) == 0;
    if (flag == _lastIsTutorial) return flag;
    _lastIsTutorial = flag;
    const PuzzleLister& lister = PuzzleLister::instance();
    const auto group = lister.puzzleGroups().find(GROUP_CLASSIC);
    if (group != lister.puzzleGroups().end() && !group->second->stages.empty()) {
        for (const auto& page : _classicStagePages) {
            if (page->name() == group->second->stages.front()) page->fadeOutTutorialCover();
        }
    }
    return flag;
}

// Searches both groups' lists, so it also finds pages that are out of the panel.
std::shared_ptr<StagePage> Table::builtStagePage(const std::string& stageName) const {
    for (const auto* list : {&_classicStagePages, &_premiumStagePages}) {
        for (const auto& page : *list) {
            if (page->name() == stageName) return page;
        }
    }
    return nullptr;
}

void Table::fadeMusicTo(double value, double duration, double delay) {
    // Callers may ask for full volume without checking: other music playing or the music option
    // switched off turns the target into 0.
    const double target = SysAudio::isMusicPlaying() || !GameState::instance().enabledMusic() ? 0 : value;
    auto fade = kit::Juggler::instance().tween(backgroundSt, duration, {{"volume", target}});
    // The tween changes the transform alone, so each step passes the volume on to the channel.
    // Storing the new handle cancels an older fade.
    fade->setDelay(delay).setOwner(guard()).onUpdate([this] { backgroundSt->applyTo(backgroundSC.get()); });
    _backgroundSoundTween = fade;
}

void Table::showMenu(bool value) {
    // A puzzle saved by the editor meanwhile is listed from now on.
    if (value && _debugPage) _debugPage->refreshLevelList1();
    _pages->setVisible(value);
    if (_pageInd) _pageInd->setVisible(value);
    _menuDisableDC = {};
    if (!value || !_bgCover) return;
    if (bgRef) bgRef->setVisible(true);
    auto fade = kit::Juggler::instance().tween(_bgCover, COVER_FADE_OUT_SECONDS, {{"alpha", 0}});
    fade->setOwner(guard()).onComplete([this] { _bgCover->setVisible(false); });
    _bgCoverFade = fade;
}

void Table::setupSounds() {
    if (!Root::assets) return;
    for (const char* name : SOUND_GROUPS) {
        if (auto data = Root::assets->getSoundGroup(name)) SoundManager::instance().addSoundGroup(*data);
    }
}

void Table::dispose() {
    cancelScheduled();
    _eventMap.removeAllMappedEvents();
    if (auto scene = std::exchange(_isInPuzzle, nullptr)) scene->dispose();
    // Kept for the run while off the screen, so not always among the children.
    if (_debugPage && _debugPage->parent() != this) _debugPage->dispose();
    kit::Sprite::dispose();
}

// Assigning an empty handle cancels what the old one held. A new handle field has to join one of
// these lists, or its step outlives the menu's clean-up.
void Table::cancelScheduled() {
    for (auto* call : {&_menuDisableDC, &_groupScrollDC, &_autoScrollDC, &_openPuzzleDC, &_landingSoundDC,
                       &_resumeTimeout, &_resumeOpenDC}) {
        *call = {};
    }
    for (auto* tween : {&_backgroundSoundTween, &_nextButtonFade, &_prevButtonFade, &_growTween, &_bgCoverFade,
                        &_discardSlide, &_shrinkTween, &_resumeCoverFade}) {
        *tween = {};
    }
}

}  // namespace pelk
