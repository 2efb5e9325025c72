#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class DisplayObject;
class Event;
class ScrollContainer;
class SoundChannel;
class SoundTransform;
class Touch;
class TouchEvent;
}  // namespace kit

namespace pelk {

class CreditsPage;
class GameStateEvent;
class LayoutData;
class PuzzleData;
class StageData;
class StagePage;
class StagePageInd;
class ThemeData;
class TitlePage;

// The menu scene: a sideways panel of full-screen pages that snaps to pages (the credits and options page, the
// title page and, once a group is chosen, one page per open stage of that group) with the page indicator over
// them. It opens stages in sequence, follows progress changes and fades the menu music.
//
// Made once by the root scene when the intro and the loading are done, over the loaded asset manager and
// progress store; it lives until the game ends. It owns the panel, its pages (the built stage pages stay in
// their group's list while they are out of the panel), the indicator and every tween and delayed call it starts;
// the music channel is the root scene's.
class Table : public kit::Sprite {
public:
    static constexpr const char* GROUP_CLASSIC = "GroupClassic";
    static constexpr const char* GROUP_PREMIUM = "GroupPremium";
    // While this puzzle has no result the classic group opens no other puzzle.
    static constexpr const char* TUTORIAL_PUZZLE = "SAL1_TwoSides";

    static constexpr int CREDITS_PAGE = 0;
    static constexpr int TITLE_PAGE = 1;
    static constexpr int FIRST_STAGE_PAGE = 2;
    // The page index the page buttons are updated for while a puzzle is open.
    static constexpr int IN_PUZZLE = -1;

    static constexpr double GROUP_SCROLL_DELAY_SECONDS = 0.001;
    static constexpr double GROUP_SCROLL_SECONDS = 0.6;
    static constexpr double CREDITS_SCROLL_SECONDS = 0.9;
    static constexpr double INDICATOR_SCROLL_SECONDS = 0.6;
    static constexpr double PAGE_BUTTON_SCROLL_SECONDS = 0.6;
    static constexpr double AUTO_SCROLL_DELAY_SECONDS = 0.5;
    static constexpr double AUTO_SCROLL_SECONDS = 1;
    static constexpr double PAGE_BUTTON_FADE_SECONDS = 0.2;
    static constexpr double MUSIC_IN_SECONDS = 2;
    static constexpr double MUSIC_OUT_SECONDS = 0.2;
    static constexpr double PUZZLE_OPEN_DELAY_SECONDS = 0.001;

    Table();

    // A new picture of a result (passed or perfect), or null.
    static std::shared_ptr<kit::DisplayObject> drawResultIcon(int reward);

    void dispose() override;

    // The page panel: credits (0), title (1), then the current group's built stage pages in list order.
    std::shared_ptr<kit::ScrollContainer> _pages;
    // The root scene puts the title square onto it.
    std::shared_ptr<TitlePage> titlePage;
    // The root scene's full-screen background image, set before the scene is added.
    std::shared_ptr<kit::DisplayObject> bgRef;
    // The looping music the root scene started; may be null.
    std::shared_ptr<kit::SoundChannel> backgroundSC;
    // The volume applied to that music, 1 from the start; the root scene sets 0 when its music did not start.
    std::shared_ptr<kit::SoundTransform> backgroundSt;

    // What the scene shows and decides, for its owner and its tests.
    const std::optional<std::string>& currentPuzzleGroup() const { return _currentPuzzleGroup; }
    const std::shared_ptr<StagePageInd>& pageInd() const { return _pageInd; }
    const std::shared_ptr<CreditsPage>& creditsPage() const { return _creditsPage; }
    const std::vector<std::shared_ptr<StagePage>>& classicStagePages() const { return _classicStagePages; }
    const std::vector<std::shared_ptr<StagePage>>& premiumStagePages() const { return _premiumStagePages; }
    bool isTutorial() const { return _lastIsTutorial; }
    bool isScrolling() const { return _isScrolling; }

protected:
    // Opens the named puzzle. The puzzle scene does not exist yet, so nothing opens; this is where a tap that
    // passed every rule arrives.
    virtual void gotoPuzzle(const std::string& name);

private:
    // Pages and their scrolling.
    void buildPagePanel();
    void buildPageButtons();
    void addCreditsPage();
    void addTitlePage();
    void pagesScrollControl(int horizontalPageIndex, int verticalPageIndex, double animationDuration = 0);
    void updatePageButtonsForIndex(int horizontalPageIndex);
    void setPagesClassic(bool animate = true);
    void setPagesPremium(bool animate = true);
    void setPagesForGroup(const std::string& groupName, bool animate);
    void pagesRemoveAllStages();
    void refreshStagePagesAll(bool shouldScroll = false);
    void refreshStagePagesClassic(bool shouldScroll = false);
    void refreshStagePagesPremium(bool shouldScroll = false);
    void refreshStagePages(const std::string& groupName, std::vector<std::shared_ptr<StagePage>>& stagePageArray,
                           bool shouldScroll = false);
    void refreshPageInd();
    std::vector<std::shared_ptr<StagePage>>& pagesOfGroup(const std::string& groupName);
    void setIndicatorAlpha(double pagePosition);

    // Stage pages.
    std::shared_ptr<StagePage> makeStagePage(const StageData& data, int count, const std::string& unlockType);
    void addStageIcon(StagePage& page, const PuzzleData& puzzle, const StageData& stage, int reward, int numTurns,
                      std::string_view animType = {});
    bool refreshIsTutorial();
    // The built page of a stage in either group, or null.
    std::shared_ptr<StagePage> builtStagePage(const std::string& stageName) const;

    // Music, sound groups, visibility.
    void fadeMusicTo(double value, double duration, double delay = 0);
    void showMenu(bool value);
    void setupSounds();
    bool isInPuzzle() const { return _isInPuzzle != nullptr; }

    // Handlers.
    void onScroll();
    void pagePanel_startScroll();
    void pagePanel_stopScroll();
    void pagePanel_changeHandler();
    void pageIndicator_changeHandler();
    void pageIndicator_pressIcon();
    void onPressNextStage();
    void onPressPrevStage();
    void onUpdateData(GameStateEvent& event);
    void onPressClassic();
    void onPressPremium();
    void onPressIButton();
    void onPressDebugButton();
    void onPressToggleMusic();
    void onPressToggleGameMusic();
    void onPressToggleSoundFX();
    void onTouchPuzzle(kit::TouchEvent& event);

    void cancelScheduled();

    std::shared_ptr<StagePageInd> _pageInd;
    std::optional<std::string> _currentPuzzleGroup;
    std::vector<std::shared_ptr<StagePage>> _classicStagePages;
    std::vector<std::shared_ptr<StagePage>> _premiumStagePages;
    // Stage name to STAGE_SEEN_LOCKED or STAGE_BUILT; a stage not in it has not been seen.
    std::map<std::string, int> _stagePageStatus;
    // A scroll is under way or has been ordered; puzzle taps and group choices wait for its end.
    bool _isScrolling = false;
    std::shared_ptr<kit::Touch> _currentPressTouch;
    // The open puzzle scene, none until puzzles can be opened.
    std::shared_ptr<kit::DisplayObject> _isInPuzzle;
    bool _lastIsTutorial = false;
    std::shared_ptr<LayoutData> _tableLayout;
    std::map<std::string, std::shared_ptr<ThemeData>> _allThemes;
    std::shared_ptr<CreditsPage> _creditsPage;
    std::shared_ptr<kit::Button> _nextButton;
    std::shared_ptr<kit::Button> _prevButton;

    kit::TweenHandle _backgroundSoundTween;
    kit::DelayedCallHandle _menuDisableDC;
    kit::DelayedCallHandle _groupScrollDC;
    kit::DelayedCallHandle _autoScrollDC;
    kit::DelayedCallHandle _openPuzzleDC;
    kit::TweenHandle _nextButtonFade;
    kit::TweenHandle _prevButtonFade;

    EventMap _eventMap;
};

}  // namespace pelk
