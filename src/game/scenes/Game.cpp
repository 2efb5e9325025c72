/*
 * Plays puzzles one after another on a single view, swapping the grid model and controller beneath
 * it. forcePuzzle opens a puzzle directly and transitionPuzzle folds the current grid into the
 * next; both store the puzzle in _nextPuzzle, load its theme and finish in a ready step on a later
 * turn. A finished transition comes back as an event that calls forcePuzzle, so it ends in an
 * ordinary playable puzzle. Completing or leaving a puzzle goes to the host, and _isLeaving then
 * keeps late theme loads from changing the scene.
 */
#include "game/scenes/Game.h"

#include <utility>

#include "game/controllers/PuzzleGridSessionController.h"
#include "game/controllers/PuzzleGridTransitionController.h"
#include "game/data/ColourTheme.h"
#include "game/data/GameTimeRecorder.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/events/HintEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTransitionModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/scenes/PuzzleHost.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "kit/anim/Juggler.h"
#include "kit/service/Analytics.h"
#include "kit/time/RunLoop.h"

namespace pelk {

namespace {

// Marked as reported by every scene; the first of a run writes the reported-achievements file.
constexpr const char* TEST_ACHIEVEMENT = "test1";

bool isZenStage(const std::string& name) { return name == "D" || name == "E"; }

// 3 perfect (at most gold), 2 passed (at most silver), 1 not passed. A finished attempt always has a grade, so
// unlike a stage page's icon there is no "never solved" here.
int gradeMoves(const PuzzleData& puzzle, int moves) {
    // Silver is tested first. With gold 5 and silver 8, 5 moves give 3, 8 moves give 2 and 9 moves
    // give 1.
    if (moves > puzzle.silver) return 1;
    if (moves > puzzle.gold) return 2;
    return 3;
}

}  // namespace

Game::Game()
    : _puzzleView(std::make_shared<PuzzleAreaView>()),
      _gridModel(std::make_shared<GridModel>()),
      _paletteModel(std::make_shared<PuzzlePallettModel>()) {
    GameState::instance().setAchievementAlreadyReported(TEST_ACHIEVEMENT);
    addChild(_puzzleView);
}

void Game::forcePuzzle(std::shared_ptr<PuzzleData> puzzle, ReadyCallback onDone) {
    if (!puzzle) return;
    cancelHintBox();
    // Each call overwrites the callback, so one still waiting for an earlier puzzle goes together
    // with that puzzle's outdated load.
    _forceOnDone = std::move(onDone);
    _nextPuzzle = puzzle;
    // The timer runs under this puzzle's name; onCompletePuzzle and onGotoLvlSel stop it through
    // _nextPuzzle, which was set just above.
    GameTimeRecorder::startPuzzle(puzzle->name);
    // The ready step never runs inside this call, so the lines below run before the new model and
    // controller exist.
    loadThemeThen(puzzle->theme(), &Game::readyForcePuzzle);

    auto& state = GameState::instance();
    if (state.isLevelDone(puzzle->name) == 0 && state.getTotalLevelTime(puzzle->name) == 0) {
        if (PuzzleLister::instance().getStageForPuzzle(puzzle->name)) {
            kit::Analytics::logEvent(FIRST_START_EVENT + puzzle->name);
        }
        // Later starts are not first starts.
        state.addLevelTime(puzzle->name, 1);
    }
    openHintsAfterReset();
}

void Game::animIn() { _puzzleView->animIn(); }

void Game::animOutComplete(CompleteCallback onDone) {
    // Set before the delay, so a theme load that ends meanwhile cannot replace the puzzle about to
    // be graded.
    _isLeaving = true;
    removeAllTutorialSticker();
    _gradeCall = kit::Juggler::instance().delayCall(
        [this, onDone = std::move(onDone)] { doAnimOutComplete(onDone); }, GRADE_DELAY_SECONDS, guard());
}

void Game::animOutDiscard() {
    _isLeaving = true;
    removeAllTutorialSticker();
    _puzzleView->animOutDiscard();
    // Stops its folds, and a running refold with them.
    _gridModel->dispose();
}

void Game::dispose() {
    _isLeaving = true;
    _ratingPromptChecks.clear();
    _gradeCall = {};
    _slideTween = {};
    _puzzleView->dispose();
    dropModelAndController();
    kit::Sprite::dispose();
}

void Game::onForcePuzzle(PuzzleGridCSEvent& event) { forcePuzzle(event.puzzleData); }

void Game::onTransPuzzle(PuzzleGridCSEvent& event) { transitionPuzzle(event.puzzleData, event.point); }

// The refold is over: its target puzzle opens anew with a session controller, and no ready
// callback is passed.
void Game::onDoneTrans(PuzzleGridCSEvent& event) { forcePuzzle(event.puzzleData); }

void Game::onCompletePuzzle() {
    cancelHintBox();
    // The time is kept because doAnimOutComplete needs it later for the achievement test.
    _lastPuzzleTime = GameTimeRecorder::stopPuzzle(_nextPuzzle->name);
    if (auto* found = host()) found->completeActivePuzzle(*this);
}

void Game::onGotoLvlSel() {
    cancelHintBox();
    GameTimeRecorder::stopPuzzle(_nextPuzzle->name);
    if (auto* found = host()) found->discardActivePuzzle(*this);
}

void Game::transitionPuzzle(std::shared_ptr<PuzzleData> puzzle, std::optional<kit::Point> coord) {
    if (!puzzle) return;
    // With nothing shown yet there is no grid to fold from, so the puzzle opens directly.
    if (displayState == DS_NONE) {
        forcePuzzle(std::move(puzzle));
        return;
    }
    // No restart or refold starts while a refold runs.
    if (displayState == DS_TRANSITION) return;
    _nextPuzzle = puzzle;
    _nextTransCoord = coord;
    loadThemeThen(puzzle->theme(), &Game::readyTransitionPuzzle);
}

void Game::loadThemeThen(const std::string& theme, void (Game::*step)()) {
    // Numbers each load so that only the newest takes effect: if load 4 ends after load 5 was
    // asked for, 4 no longer equals _loadRequest and its step is dropped.
    const int request = ++_loadRequest;
    auto run = [this, alive = guard(), request, step] {
        // The guard is tested first, since the other two tests read members of a scene that may be
        // gone.
        if (alive.isAlive() && request == _loadRequest && !_isLeaving) (this->*step)();
    };
    auto& loop = kit::RunLoop::instance();
    const auto record = ColourTheme::findTheme(theme);
    if (!record) {
        // An unknown theme has nothing to load, but the step still runs, on a later turn as in the
        // other cases.
        loop.post(run, guard());
        return;
    }
    // The loader calls back at once when it has nothing to load; the step must still come on a later turn.
    auto isInCall = std::make_shared<bool>(true);
    // The flag is shared because the callback can outlive this method. It is true only while
    // loadAssets itself runs: a callback in that time is posted, and a later one runs the step
    // directly.
    record->loadAssets([run, isInCall] {
        if (*isInCall) {
            kit::RunLoop::instance().post(run);
        } else {
            run();
        }
    });
    *isInCall = false;
}

void Game::readyForcePuzzle() {
    // Read before the drop, which clears the controller that isEditing asks.
    const bool wasEditing = isEditing();
    dropModelAndController();

    auto model = std::make_shared<GridPuzzleModel>();
    model->initWithData(_nextPuzzle);
    _gridModel = model;
    displayState = DS_PUZZLE;

    auto controller = std::make_shared<PuzzleGridSessionController>();
    if (wasEditing) controller->setIsEditing(true);
    _currentGridController = controller;
    controller->setAreaView(_puzzleView);
    _puzzleView->setPuzzle(_nextPuzzle);
    controller->setModel(model);
    controller->setPalletModel(_paletteModel);

    listenToController();
    eventMap.addMap(*controller, HintEvent::SHOW_HINT_SELECT, kit::listen(this, &Game::onShowHintSelect));
    eventMap.addMap(*controller, HintEvent::SHOW_HINT_RESET, kit::listen(this, &Game::onShowHintReset));
    eventMap.addMap(*controller, PuzzleGridCSEvent::COMPLETE_PUZZLE, kit::listen(this, &Game::onCompletePuzzle));

    // The member is emptied before the call, so a callback that forces another puzzle can store a
    // new one without losing it. The callback may also destroy the scene, hence the guard check
    // before members are used again.
    if (auto onDone = std::exchange(_forceOnDone, nullptr)) {
        const kit::Guard alive = guard();
        onDone(*this);
        if (!alive.isAlive()) return;
    }

    // Every open and every restart alike; a disposed scene never runs it.
    std::erase_if(_ratingPromptChecks, [](const kit::DelayedCallHandle& check) { return !check.isScheduled(); });
    // Earlier checks stay scheduled: a restart within the delay leaves two in the list, and the
    // line above removes those that have run.
    _ratingPromptChecks.push_back(kit::Juggler::instance().delayCall(
        [this] { checkRatingPrompt(); }, RATING_PROMPT_DELAY_SECONDS, guard()));
}

void Game::readyTransitionPuzzle() {
    const bool wasEditing = isEditing();
    // Taken from the grid as it stands now, folds included, and before the drop disposes that
    // model; it is the shape the transition starts from.
    const auto startGrid = _gridModel->remakePuzzleData();
    dropModelAndController();
    displayState = DS_TRANSITION;

    auto model = std::make_shared<GridTransitionModel>();
    model->initWithData(startGrid);
    _gridModel = model;
    auto controller = std::make_shared<PuzzleGridTransitionController>();
    if (wasEditing) controller->setIsEditing(true);
    _currentGridController = controller;
    controller->setAreaView(_puzzleView);
    controller->setModel(model);
    controller->setPalletModel(_paletteModel);

    listenToController();
    eventMap.addMap(*controller, PuzzleGridCSEvent::DONE_TRANSITION, kit::listen(this, &Game::onDoneTrans));

    // The shared view takes on the next puzzle's theme before the fold begins; there may be no
    // grid view yet.
    if (_puzzleView->gridView) _puzzleView->gridView->setTheme(_nextPuzzle->theme());
    controller->radialTransitionTo(_nextPuzzle, _nextTransCoord, TRANSITION_START_DURATION);
}

void Game::dropModelAndController() {
    if (_gridModel) _gridModel->dispose();
    // Listeners go before the controller is disposed, so nothing it sends while closing reaches
    // this scene. The ready steps add their listeners again afterwards.
    eventMap.removeAllMappedEvents();
    if (auto controller = std::exchange(_currentGridController, nullptr)) controller->dispose();
}

bool Game::isEditing() const { return _currentGridController && _currentGridController->isEditing(); }

// Adds the events that both kinds of controller share. _currentGridController must be set, as it
// is used without a check.
void Game::listenToController() {
    auto& controller = *_currentGridController;
    eventMap.addMap(controller, PuzzleGridCSEvent::FORCE_PUZZLE, kit::listen(this, &Game::onForcePuzzle));
    eventMap.addMap(controller, PuzzleGridCSEvent::TRANS_PUZZLE, kit::listen(this, &Game::onTransPuzzle));
    eventMap.addMap(controller, PuzzleGridCSEvent::GOTO_LEVEL_SELECT, kit::listen(this, &Game::onGotoLvlSel));
}

void Game::doAnimOutComplete(const CompleteCallback& onDone) {
    const int numTurns = _currentGridController ? _currentGridController->getTurns() : 0;
    // Copied out of the model, which is disposed further down while the view's callback still
    // needs the puzzle.
    const auto puzzle = _gridModel->puzzleData;
    if (!puzzle) return;
    const auto stage = PuzzleLister::instance().getStageForPuzzle(puzzle->name);
    const int reward = gradeMoves(*puzzle, numTurns);
    const int best = GameState::instance().isLevelDone(puzzle->name);
    // An equal count beats the best.
    const bool beatLast = best == 0 || numTurns <= best;
    // With a best of 6, an attempt of 6 turns is kept and one of 7 is discarded. A puzzle in no
    // stage and a grade of 1 are discarded whatever the count.
    const bool shouldDiscard = !beatLast || !stage || reward == 1;

    _puzzleView->animOutComplete(
        [this, alive = guard(), onDone, stage, puzzle, reward, numTurns, shouldDiscard] {
            if (!alive.isAlive()) return;
            if (!shouldDiscard) {
                if (onDone) onDone(stage, puzzle, reward, numTurns);
                return;
            }
            // A discarded attempt slides sideways by the screen width first, and onDone waits for
            // the end of that slide; a kept one calls onDone at once.
            auto slide = kit::Juggler::instance().tween(
                _puzzleView, SLIDE_SECONDS, {{"x", AutoSizer::instance().width()}}, kit::Transitions::EASE_IN);
            slide->setDelay(SLIDE_DELAY_SECONDS).setOwner(guard()).onComplete(
                [onDone, stage, puzzle, reward, numTurns] {
                    if (onDone) onDone(stage, puzzle, reward, numTurns);
                });
            _slideTween = slide;
        },
        reward, numTurns, 1, shouldDiscard);
    _gridModel->dispose();

    // Needs a stage that isZenStage accepts, the top grade, and a time from onCompletePuzzle
    // strictly below the limit; a time equal to it does not count.
    if (stage && isZenStage(stage->name) && reward == 3 && _lastPuzzleTime < ZEN_MILLISECONDS) {
        GameState::instance().submitAchievment(ZEN_ACHIEVEMENT, 1, true);
    }
}

// Null when there is no parent or the parent is no PuzzleHost, so callers test the result before
// use.
PuzzleHost* Game::host() const { return dynamic_cast<PuzzleHost*>(parent()); }

}  // namespace pelk
