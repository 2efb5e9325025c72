#include "game/scenes/Table.h"

#include <algorithm>
#include <cmath>

#include "game/Platform.h"
#include "game/data/Constants.h"
#include "game/data/GameStateEvent.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleGroup.h"
#include "game/data/PuzzleLister.h"
#include "game/data/SoundGroupData.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/nativeExtensions/SysAudio.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/CreditsPage.h"
#include "game/view/MenuPage.h"
#include "game/view/StagePage.h"
#include "game/view/StagePageInd.h"
#include "game/view/TitlePage.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundTransform.h"
#include "kit/ui/Check.h"
#include "kit/ui/ScrollContainer.h"

namespace pelk {

namespace {

constexpr int STAGE_SEEN_LOCKED = 1;
constexpr int STAGE_BUILT = 2;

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

// The indicator shows from a little past the title page and is whole on the first stage page.
constexpr double INDICATOR_FADE_START = 1.2;
constexpr double INDICATOR_FADE_RATE = 1.25;

// A holder with one image of the texture, or null when the texture does not exist.
std::shared_ptr<kit::DisplayObject> stageIcon(const std::string& textureName) {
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

    _stagePageStatus.clear();
    pagesScrollControl(TITLE_PAGE, 0, 0);
    refreshIsTutorial();

    setupSounds();

    _eventMap.addMap(GameState::instance(), GameStateEvent::GS_CHANGE, kit::listen(this, &Table::onUpdateData));

    GameState::instance().checkAchievements();
    if (auto* platform = Platform::instance()) platform->loginGamecenter();
}

std::shared_ptr<kit::DisplayObject> Table::drawResultIcon(int reward) { return StagePage::drawResultIcon(reward); }

void Table::dispose() {
    cancelScheduled();
    _eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

void Table::cancelScheduled() {
    for (auto* call : {&_menuDisableDC, &_groupScrollDC, &_autoScrollDC, &_openPuzzleDC}) *call = {};
    for (auto* tween : {&_backgroundSoundTween, &_nextButtonFade, &_prevButtonFade}) *tween = {};
}

void Table::gotoPuzzle(const std::string& /*name*/) {}

// ---- Pages and their scrolling

void Table::buildPagePanel() {
    const auto bg = _tableLayout ? _tableLayout->item(MenuPage::BACKING_ITEM) : nullptr;
    _pages = std::make_shared<kit::ScrollContainer>(bg ? bg->width : Constants::layoutWidth,
                                                    bg ? bg->height : Constants::layoutHeight);
    if (auto item = _tableLayout ? _tableLayout->item(PANELS_ITEM) : nullptr) item->applyTo(*_pages);
    AutoSizer::instance().addElement(_pages, SCROLLER_AUTO_ITEM);
    addChildAt(_pages, 0);
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL_COMPLETE, kit::listen(this, &Table::pagePanel_changeHandler));
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL_COMPLETE, kit::listen(this, &Table::pagePanel_stopScroll));
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL_START, kit::listen(this, &Table::pagePanel_startScroll));
    _eventMap.addMap(*_pages, kit::ScrollContainer::SCROLL, kit::listen(this, &Table::onScroll));
}

void Table::buildPageButtons() {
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
                                                 Root::assets ? Root::assets->getLayout("Credits").get() : nullptr);
    _eventMap.addMap(*_creditsPage->musicCheck(), kit::Event::CHANGE, kit::listen(this, &Table::onPressToggleMusic));
    _eventMap.addMap(*_creditsPage->gameMusicCheck(), kit::Event::CHANGE,
                     kit::listen(this, &Table::onPressToggleGameMusic));
    _eventMap.addMap(*_creditsPage->soundFXCheck(), kit::Event::CHANGE,
                     kit::listen(this, &Table::onPressToggleSoundFX));
    _pages->addChild(_creditsPage);
}

void Table::addTitlePage() {
    titlePage = std::make_shared<TitlePage>(_tableLayout.get(),
                                            Root::assets ? Root::assets->getLayout("Title").get() : nullptr);
    _eventMap.addMap(*titlePage->classicButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressClassic));
    _eventMap.addMap(*titlePage->premiumButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressPremium));
    _eventMap.addMap(*titlePage->iButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressIButton));
    _eventMap.addMap(*titlePage->debugButton(), kit::Event::TRIGGERED, kit::listen(this, &Table::onPressDebugButton));
    _pages->addChild(titlePage);
}

void Table::pagesScrollControl(int horizontalPageIndex, int verticalPageIndex, double animationDuration) {
    _pages->scrollToPageIndex(horizontalPageIndex, verticalPageIndex, animationDuration);
    updatePageButtonsForIndex(horizontalPageIndex);
}

void Table::updatePageButtonsForIndex(int horizontalPageIndex) {
    const int last = _pages->horizontalPageCount() - 1;
    auto update = [](const std::shared_ptr<kit::Button>& button, kit::TweenHandle& fade, bool isHidden) {
        if (!button) return;
        fade = {};
        kit::Juggler::instance().removeTweens(button.get());
        const double target = isHidden ? 0 : 1;
        if (button->alpha() == target) return;
        fade = kit::Juggler::instance().tween(button, PAGE_BUTTON_FADE_SECONDS, {{"alpha", target}});
    };
    update(_prevButton, _prevButtonFade, horizontalPageIndex == IN_PUZZLE || horizontalPageIndex == CREDITS_PAGE);
    update(_nextButton, _nextButtonFade,
           horizontalPageIndex == IN_PUZZLE || horizontalPageIndex == TITLE_PAGE || horizontalPageIndex == last);
}

void Table::setPagesClassic(bool animate) { setPagesForGroup(GROUP_CLASSIC, animate); }

void Table::setPagesPremium(bool animate) { setPagesForGroup(GROUP_PREMIUM, animate); }

void Table::setPagesForGroup(const std::string& groupName, bool animate) {
    if (_isScrolling) return;
    _isScrolling = true;
    pagesRemoveAllStages();
    _currentPuzzleGroup = groupName;
    if (groupName == GROUP_CLASSIC) refreshStagePagesClassic(false);
    else refreshStagePagesPremium(false);
    for (const auto& page : pagesOfGroup(groupName)) _pages->addChild(page);
    if (!animate) return;
    _groupScrollDC = kit::Juggler::instance().delayCall(
        [this] {
            pagesScrollControl(FIRST_STAGE_PAGE, 0, GROUP_SCROLL_SECONDS);
            _currentPressTouch.reset();
            _pages->setTouchable(false);
        },
        GROUP_SCROLL_DELAY_SECONDS, guard());
}

void Table::pagesRemoveAllStages() {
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
        int& status = _stagePageStatus[stage->name];
        if (isOpen) {
            if (status != STAGE_BUILT) {
                auto page = makeStagePage(*stage, static_cast<int>(i), unlockType);
                stagePageArray.push_back(page);
                _pages->addChild(page);
                status = STAGE_BUILT;
                lastBuilt = static_cast<int>(i);
                if (i == 0) firstBuilt = page;
            }
            if (auto icon = stageIcon(OPEN_ICON_PREFIX + stage->name)) _pageInd->addPageIcon(icon);
        } else {
            // A built page stays built: results never go back.
            if (status != STAGE_BUILT) status = STAGE_SEEN_LOCKED;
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
                if (_isScrolling) return;
                _isScrolling = true;
                pagesScrollControl(page, 0, AUTO_SCROLL_SECONDS);
            },
            AUTO_SCROLL_DELAY_SECONDS, guard());
    }
}

void Table::refreshPageInd() {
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
    const double alpha =
        pagePosition >= FIRST_STAGE_PAGE ? 1 : std::max(pagePosition - INDICATOR_FADE_START, 0.0) * INDICATOR_FADE_RATE;
    if (_pageInd->alpha() != alpha) _pageInd->setAlpha(alpha);
}

// ---- Stage pages

std::shared_ptr<StagePage> Table::makeStagePage(const StageData& data, int /*count*/,
                                                const std::string& /*unlockType*/) {
    return std::make_shared<StagePage>(data, _tableLayout, kit::listen(this, &Table::onTouchPuzzle));
}

void Table::addStageIcon(StagePage& page, const PuzzleData& puzzle, const StageData& stage, int reward, int numTurns,
                         std::string_view animType) {
    page.addStageIcon(puzzle, stage, reward, numTurns, animType);
}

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

std::shared_ptr<StagePage> Table::builtStagePage(const std::string& stageName) const {
    for (const auto* list : {&_classicStagePages, &_premiumStagePages}) {
        for (const auto& page : *list) {
            if (page->name() == stageName) return page;
        }
    }
    return nullptr;
}

// ---- Music, sound groups, visibility

void Table::fadeMusicTo(double value, double duration, double delay) {
    const double target = SysAudio::isMusicPlaying() || !GameState::instance().enabledMusic() ? 0 : value;
    auto fade = kit::Juggler::instance().tween(backgroundSt, duration, {{"volume", target}});
    fade->setDelay(delay).setOwner(guard()).onUpdate([this] { backgroundSt->applyTo(backgroundSC.get()); });
    _backgroundSoundTween = fade;
}

void Table::showMenu(bool value) {
    _pages->setVisible(value);
    if (_pageInd) _pageInd->setVisible(value);
    _menuDisableDC = {};
}

void Table::setupSounds() {
    if (!Root::assets) return;
    for (const char* name : SOUND_GROUPS) {
        if (auto data = Root::assets->getSoundGroup(name)) SoundManager::instance().addSoundGroup(*data);
    }
}

// ---- Handlers

void Table::onScroll() {
    if (_pages->viewWidth() <= 0) return;
    const double position = _pages->horizontalScrollPosition() / _pages->viewWidth();
    const int shown = static_cast<int>(std::floor(position));
    const auto& pages = _pages->children();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        pages[i]->setVisible(index == shown || index == shown + 1);
    }
    if (_pageInd) _pageInd->setSelected(position - 1, 0);
    setIndicatorAlpha(position);
}

void Table::pagePanel_startScroll() {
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
        titlePage->refreshPercentage();
    }
}

void Table::pageIndicator_changeHandler() {
    pagesScrollControl(_pageInd->getSelected() + 1, 0, INDICATOR_SCROLL_SECONDS);
    _currentPressTouch.reset();
    _isScrolling = true;
    _pages->setTouchable(false);
}

void Table::pageIndicator_pressIcon() {}

void Table::onPressNextStage() {
    const int next = _pages->horizontalPageIndex() + 1;
    if (next >= _pages->horizontalPageCount()) return;
    _isScrolling = true;
    pagesScrollControl(next, 0, PAGE_BUTTON_SCROLL_SECONDS);
}

void Table::onPressPrevStage() {
    const int previous = _pages->horizontalPageIndex() - 1;
    if (previous < 0) return;
    _isScrolling = true;
    pagesScrollControl(previous, 0, PAGE_BUTTON_SCROLL_SECONDS);
}

void Table::onUpdateData(GameStateEvent& event) {
    GameState& state = GameState::instance();
    const PuzzleLister& lister = PuzzleLister::instance();
    for (const std::string& name : event.updatedLevels) {
        const auto puzzle = Root::assets ? Root::assets->getPuzzle(name) : nullptr;
        const auto stage = puzzle ? lister.getStageForPuzzle(name) : nullptr;
        if (!stage) continue;
        const int best = state.isLevelDone(name);
        const int reward = StagePage::rewardFor(best, puzzle->gold, puzzle->silver);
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

void Table::onPressClassic() { setPagesClassic(); }

void Table::onPressPremium() { setPagesPremium(); }

void Table::onPressIButton() { pagesScrollControl(CREDITS_PAGE, 0, CREDITS_SCROLL_SECONDS); }

void Table::onPressDebugButton() {}

void Table::onPressToggleMusic() {
    const bool value = _creditsPage->musicCheck()->isSelected();
    GameState::instance().setEnabledMusic(value);
    if (value) fadeMusicTo(1, MUSIC_IN_SECONDS, 0);
    else fadeMusicTo(0, MUSIC_OUT_SECONDS, 0);
}

void Table::onPressToggleGameMusic() {
    GameState::instance().setEnabledGameMusic(_creditsPage->gameMusicCheck()->isSelected());
}

void Table::onPressToggleSoundFX() {
    if (auto* platform = Platform::instance()) platform->logoutGamecenter();
    GameState::instance().setEnabledSoundFX(_creditsPage->soundFXCheck()->isSelected());
}

void Table::onTouchPuzzle(kit::TouchEvent& event) {
    if (_isScrolling || isInPuzzle()) return;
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

}  // namespace pelk
