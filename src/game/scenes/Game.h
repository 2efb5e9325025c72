#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Point.h"
#include "kit/display/Sprite.h"

namespace pelk {

class GridModel;
class HintEvent;
class PuzzleAreaView;
class PuzzleData;
class PuzzleGridController;
class PuzzleGridCSEvent;
class PuzzleHost;
class PuzzlePallettModel;
class StageData;

// The puzzle scene: one opened puzzle, played one attempt after another. Each attempt is a fresh grid model with
// its own session controller; a restart is a radial refold of the grid into the same puzzle, which ends by forcing
// that puzzle again. Tells its host (its display parent, a PuzzleHost) when the puzzle is solved or left, grades
// the result when asked to animate out, reports the fast-perfect achievement and records play time.
//
// Owned by the host. Owns the area view, the palette model (kept for all attempts, so the pick carries over) and
// the current model and controller, whose events it hears through its EventMap. Its delayed calls and tweens live
// in handles and carry its guard; dispose cancels them, and no attempt starts once it is leaving.
class Game : public kit::Sprite {
public:
    static constexpr int DS_NONE = 0;
    static constexpr int DS_PUZZLE = 1;
    static constexpr int DS_TRANSITION = 2;
    // Every refold begins with folds at the pace a spreading fill reaches after this many seconds.
    static constexpr double TRANSITION_START_DURATION = 1.5;
    static constexpr double RATING_PROMPT_DELAY_SECONDS = 1;
    static constexpr double GRADE_DELAY_SECONDS = 0.3;
    static constexpr double SLIDE_DELAY_SECONDS = 0.3;
    static constexpr double SLIDE_SECONDS = 1;
    // A perfect result on these stages within this time earns the achievement.
    static constexpr const char* ZEN_ACHIEVEMENT = "zen_1";
    static constexpr double ZEN_MILLISECONDS = 10000;
    static constexpr const char* FIRST_START_EVENT = "First Start: ";

    using ReadyCallback = std::function<void(Game& scene)>;
    using CompleteCallback = std::function<void(std::shared_ptr<const StageData> stage,
                                                std::shared_ptr<PuzzleData> puzzle, int reward, int moves)>;

    Game();

    // Starts a new attempt at the puzzle once its theme's atlas is loaded, never within this call. onDone runs
    // once, when the attempt is wired, before the host has put the scene on the display list.
    void forcePuzzle(std::shared_ptr<PuzzleData> puzzle, ReadyCallback onDone = {});
    // The top bar slides in.
    void animIn();
    // Grades the solved puzzle 0.3 s from now and folds it down; onDone gets its stage (none when no stage holds
    // it), the puzzle, the reward (3 perfect, 2 passed, 1 not passed) and the moves.
    void animOutComplete(CompleteCallback onDone);
    // Folds an unsolved puzzle away and stops its model; the host slides the scene off.
    void animOutDiscard();
    // Twice does no harm.
    void dispose() override;

    // DS_PUZZLE from the first ready attempt on, DS_TRANSITION while a refold runs; never DS_NONE again.
    int displayState = DS_NONE;
    // The host moves and scales it.
    std::shared_ptr<PuzzleAreaView> _puzzleView;
    // A placeholder until the first attempt, then the model of the attempt or the refold.
    std::shared_ptr<GridModel> _gridModel;
    // None before the first attempt.
    std::shared_ptr<PuzzleGridController> _currentGridController;

    const std::shared_ptr<PuzzlePallettModel>& paletteModel() const { return _paletteModel; }
    const std::shared_ptr<PuzzleData>& nextPuzzle() const { return _nextPuzzle; }
    double lastPuzzleTime() const { return _lastPuzzleTime; }

protected:
    // Where the hint flow and the tutorial take part. None of them exists yet: with no popup, no reset request,
    // no sticker and no prompt, each does nothing.
    virtual void cancelHintBox() {}
    virtual void openHintsAfterReset() {}
    virtual void onShowHintSelect(HintEvent&) {}
    virtual void onShowHintReset(HintEvent&) {}
    virtual void removeAllTutorialSticker() {}
    virtual void checkRatingPrompt() {}

private:
    void onForcePuzzle(PuzzleGridCSEvent& event);
    void onTransPuzzle(PuzzleGridCSEvent& event);
    void onDoneTrans(PuzzleGridCSEvent& event);
    void onCompletePuzzle();
    void onGotoLvlSel();

    void transitionPuzzle(std::shared_ptr<PuzzleData> puzzle, std::optional<kit::Point> coord = std::nullopt);
    // Loads the theme's atlas and then runs the step, on a later turn even when the atlas is there already. Only
    // the latest request runs, and none once the scene is leaving.
    void loadThemeThen(const std::string& theme, void (Game::*step)());
    void readyForcePuzzle();
    void readyTransitionPuzzle();
    // Disposes the model and the controller and forgets the scene's registrations on the controller.
    void dropModelAndController();
    bool isEditing() const;
    // The events both kinds of controller send the scene.
    void listenToController();
    void doAnimOutComplete(const CompleteCallback& onDone);
    PuzzleHost* host() const;

    std::shared_ptr<PuzzlePallettModel> _paletteModel;
    std::shared_ptr<PuzzleData> _nextPuzzle;
    // None starts the refold at the grid's centre.
    std::optional<kit::Point> _nextTransCoord;
    ReadyCallback _forceOnDone;
    double _lastPuzzleTime = 0;
    int _loadRequest = 0;
    bool _isLeaving = false;

    // One per ready step, never cancelled but by dispose.
    std::vector<kit::DelayedCallHandle> _ratingPromptChecks;
    kit::DelayedCallHandle _gradeCall;
    kit::TweenHandle _slideTween;
    EventMap eventMap;
};

}  // namespace pelk
