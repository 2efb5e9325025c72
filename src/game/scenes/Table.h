#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Reward.h"
#include "game/scenes/Game.h"
#include "game/scenes/PuzzleHost.h"
#include "game/utils/EventMap.h"
#include "kit/anim/DelayedCall.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class DisplayObject;
class Event;
class KeyboardEvent;
class Quad;
class ScrollContainer;
class SoundChannel;
class SoundTransform;
class Touch;
class TouchEvent;
}  // namespace kit

namespace pelk {

class CreditsPage;
class DebugPage;
class GameStateEvent;
class LayoutData;
class PuzzleData;
class ResumeData;
class PuzzleMenuVCEvent;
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
//
// It also opens puzzles: it owns the one open puzzle scene from gotoPuzzle until the scene is taken back, grows it
// out of its place, and as its host records better results and shrinks them onto their place. It reopens a
// puzzle left open when the game hibernated, writes that snapshot, and handles the Back key and activation.
class Table : public kit::Sprite, public PuzzleHost {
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
    static constexpr double GROW_SECONDS = 1;
    static constexpr double MENU_HIDE_DELAY_SECONDS = 2;
    static constexpr double MUSIC_IN_PUZZLE_OUT_SECONDS = 2;
    static constexpr double MUSIC_BACK_SECONDS = 5;
    static constexpr double MUSIC_BACK_DELAY_SECONDS = 2;
    static constexpr double COVER_FADE_IN_DELAY_SECONDS = 1;
    static constexpr double COVER_FADE_IN_SECONDS = 0.27;
    static constexpr double COVER_FADE_OUT_SECONDS = 0.2;
    static constexpr double DISCARD_SLIDE_DELAY_SECONDS = 0.4;
    static constexpr double DISCARD_SLIDE_SECONDS = 1.2;
    static constexpr double SHRINK_DELAY_SECONDS = 1;
    static constexpr double SHRINK_SECONDS = 1.5;
    // The landing sound comes a little before the shrink ends.
    static constexpr double LANDING_SOUND_LEAD_SECONDS = 0.1;
    static constexpr double LANDING_SOUND_SECONDS = SHRINK_DELAY_SECONDS + SHRINK_SECONDS - LANDING_SOUND_LEAD_SECONDS;
    // The result icon's square on its place, in place units.
    static constexpr double SCORE_PLACE_SIDE = 70;
    static constexpr double RESUME_OPEN_DELAY_SECONDS = 0.5;
    static constexpr double RESUME_TIMEOUT_SECONDS = 10;
    static constexpr double RESUME_SCROLL_SECONDS = 3;
    static constexpr double RESUME_COVER_FADE_DELAY_SECONDS = 1;
    static constexpr double RESUME_COVER_FADE_SECONDS = 0.5;
    static constexpr double BACK_SCROLL_SECONDS = 1;
    static constexpr const char* RESUMING_TEXT = "Resuming...";
    static constexpr const char* PICKUP_SOUND = "paper_pickup";
    static constexpr const char* LANDING_SOUND = "paper_landing";
    static constexpr const char* FIRST_COMPLETE_EVENT = "First Complete: ";
    static constexpr const char* FIRST_PERFECT_EVENT = "First Perfect: ";
    static constexpr const char* FAILED_FIRST_ACHIEVEMENT = "failed_first";

    Table();

    // A new picture of a result (passed or perfect), or null.
    static std::shared_ptr<kit::DisplayObject> drawResultIcon(Reward reward);

    void dispose() override;

    // The puzzle scene's host side: the puzzle was solved (play clock stopped), or left through the home button.
    void completeActivePuzzle(Game& scene) override;
    void discardActivePuzzle(Game& scene) override;
    // The end of a leave's slide: the scene goes and the menu takes touches again.
    void doneDiscard();
    // The scene has graded the result: shrinks it onto its place when the scene kept it on screen and the place
    // is shown, else ends the completion at once.
    void shrinkAnimation(std::shared_ptr<const StageData> stage, std::shared_ptr<PuzzleData> puzzle, Reward reward,
                         int numTurns);
    // Disposes the scene and records a better result of a staged puzzle.
    void doneComplete(std::shared_ptr<const StageData> stage, std::shared_ptr<PuzzleData> puzzle, Reward reward,
                      int numTurns);
    // Hibernation's snapshot: the open puzzle as a resume record, or its result when it is already solved.
    void makeResume();

    // The index of the name in a stage's puzzle list, or -1.
    static int getNumberOfPuzzle(const std::string& name, const std::vector<std::string>& list);

    // The root scene's full-screen background image, set before the scene is added.
    void setBackground(std::shared_ptr<kit::DisplayObject> background) { bgRef = std::move(background); }
    // The looping music the root scene started (may be null), heard at once unless it did not start.
    void setMusic(std::shared_ptr<kit::SoundChannel> music, bool isAudible);

    // What the scene shows and decides, for its owner and its tests.
    // The page panel: credits (0), title (1), then the current group's built stage pages in list order.
    const std::shared_ptr<kit::ScrollContainer>& pages() const { return _pages; }
    // The root scene puts the title square onto it.
    const std::shared_ptr<TitlePage>& titlePage() const { return _titlePage; }
    const std::shared_ptr<kit::DisplayObject>& background() const { return bgRef; }
    const std::shared_ptr<kit::SoundChannel>& music() const { return backgroundSC; }
    // The volume applied to the music, 1 from the start.
    const std::shared_ptr<kit::SoundTransform>& musicVolume() const { return backgroundSt; }
    const std::optional<std::string>& currentPuzzleGroup() const { return _currentPuzzleGroup; }
    const std::shared_ptr<StagePageInd>& pageInd() const { return _pageInd; }
    const std::shared_ptr<CreditsPage>& creditsPage() const { return _creditsPage; }
    // Null until the developer button is first pressed.
    const std::shared_ptr<DebugPage>& debugPage() const { return _debugPage; }
    const std::vector<std::shared_ptr<StagePage>>& classicStagePages() const { return _classicStagePages; }
    const std::vector<std::shared_ptr<StagePage>>& premiumStagePages() const { return _premiumStagePages; }
    bool isTutorial() const { return _lastIsTutorial; }
    // A scroll is under way or a group's scroll is about to start; puzzle taps and group choices wait for its end.
    bool isScrolling() const { return _isScrolling || _groupScrollDC.isScheduled(); }
    const std::shared_ptr<Game>& openPuzzle() const { return _isInPuzzle; }
    bool isBusyAnimating() const { return _busyAnimating; }
    bool isResuming() const { return _resume != nullptr; }
    const std::shared_ptr<kit::Quad>& bgCover() const { return _bgCover; }
    const std::shared_ptr<kit::Sprite>& resumeCover() const { return _resumeCover; }

protected:
    // Opens the named puzzle in a new scene, shown by doneFunc (doneGotoPuzzle when none) once it is ready; null,
    // with nothing changed, for a puzzle the asset manager does not know. A tap that passed every rule and the
    // resume arrive here.
    virtual std::shared_ptr<Game> gotoPuzzle(const std::string& name, Game::ReadyCallback doneFunc = {});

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
    void addStageIcon(StagePage& page, const PuzzleData& puzzle, const StageData& stage, Reward reward, int numTurns,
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
    void onMenuGotoPuzzle(PuzzleMenuVCEvent& event);
    void onPressToggleMusic();
    void onPressToggleGameMusic();
    // Signs out of the game service as well as switching the sound effects.
    void onPressToggleSoundFX();
    void onTouchPuzzle(kit::TouchEvent& event);
    void onAdded();
    void onKeyPress(kit::KeyboardEvent& event);
    void onDeactivate();
    void onActivate();

    // Opening and taking back a puzzle.
    void doneGotoPuzzle(Game& scene);
    void fadeInBGCover();
    // Scale and place of the scene whose grid covers the puzzle's thumbnail on its place; false when the place or
    // its thumbnail is not shown.
    bool placeOverThumbnail(Game& scene, const std::string& puzzleName);
    // The page of the puzzle's stage while it is in the panel, or null.
    std::shared_ptr<StagePage> shownPageOf(const std::string& puzzleName) const;
    void growFinished();
    // Removes the open scene, disposes it and forgets it; the panel takes touches again.
    void dropOpenPuzzle();
    // Analytics and the progress store for a staged puzzle's result that beats the best; false when it does not.
    bool recordResult(const PuzzleData& puzzle, Reward reward, int numTurns);

    // Resume.
    // Why the record is no record: its puzzle is unknown or cannot be opened now, or it does not fit the puzzle;
    // empty when it is used.
    std::string resumeRefusal(const ResumeData& record) const;
    // Why the puzzle cannot be opened from the menu now; empty when it can.
    std::string openRefusal(const std::string& puzzleName) const;
    void startResume(std::shared_ptr<ResumeData> record);
    void buildResumeCover();
    void scrollToStageOf(const std::string& puzzleName);
    void doneResume(Game* scene);
    void onResumeTimeout();

    void cancelScheduled();

    std::shared_ptr<kit::ScrollContainer> _pages;
    std::shared_ptr<TitlePage> _titlePage;
    std::shared_ptr<kit::DisplayObject> bgRef;
    std::shared_ptr<kit::SoundChannel> backgroundSC;
    std::shared_ptr<kit::SoundTransform> backgroundSt;
    std::shared_ptr<StagePageInd> _pageInd;
    std::optional<std::string> _currentPuzzleGroup;
    std::vector<std::shared_ptr<StagePage>> _classicStagePages;
    std::vector<std::shared_ptr<StagePage>> _premiumStagePages;
    // The stages whose page has been built, in either group.
    std::set<std::string> _builtStages;
    // Between the panel's "scrollStart" and "scrollComplete", set only by their handlers.
    bool _isScrolling = false;
    std::shared_ptr<kit::Touch> _currentPressTouch;
    // The open puzzle scene; the panel takes no touches while there is one.
    std::shared_ptr<Game> _isInPuzzle;
    // A puzzle is being opened or taken back; the Back key is swallowed meanwhile.
    bool _busyAnimating = false;
    // The open scene is being left; nothing of it is worth a snapshot.
    bool _isLeavingPuzzle = false;
    // The solved attempt of the open scene, from completeActivePuzzle until doneComplete, and whether a
    // hibernation has recorded it already.
    struct CompletedAttempt {
        std::string puzzle;
        int turns = 0;
        bool isRecorded = false;
    };
    std::optional<CompletedAttempt> _completed;
    std::shared_ptr<kit::Quad> _bgCover;
    std::shared_ptr<ResumeData> _resume;
    std::shared_ptr<kit::Sprite> _resumeCover;
    bool _hasLookedForResume = false;
    bool _lastIsTutorial = false;
    std::shared_ptr<LayoutData> _tableLayout;
    std::map<std::string, std::shared_ptr<ThemeData>> _allThemes;
    std::shared_ptr<CreditsPage> _creditsPage;
    // The developer puzzle list, made on the first press of the developer button and kept for the run.
    std::shared_ptr<DebugPage> _debugPage;
    std::shared_ptr<kit::Button> _nextButton;
    std::shared_ptr<kit::Button> _prevButton;

    kit::TweenHandle _backgroundSoundTween;
    kit::DelayedCallHandle _menuDisableDC;
    kit::DelayedCallHandle _groupScrollDC;
    kit::DelayedCallHandle _autoScrollDC;
    kit::DelayedCallHandle _openPuzzleDC;
    kit::TweenHandle _growTween;
    kit::TweenHandle _bgCoverFade;
    kit::TweenHandle _discardSlide;
    kit::TweenHandle _shrinkTween;
    kit::DelayedCallHandle _landingSoundDC;
    kit::DelayedCallHandle _resumeTimeout;
    kit::DelayedCallHandle _resumeOpenDC;
    kit::TweenHandle _resumeCoverFade;
    kit::TweenHandle _nextButtonFade;
    kit::TweenHandle _prevButtonFade;

    EventMap _eventMap;
};

}  // namespace pelk
