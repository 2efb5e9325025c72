#include "game/scenes/Game.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "game/controllers/PuzzleGridSessionController.h"
#include "game/controllers/PuzzleMenuController.h"
#include "game/controllers/PuzzleGridTransitionController.h"
#include "game/data/ColourTheme.h"
#include "game/data/Constants.h"
#include "game/data/GameTimeRecorder.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/events/HintEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/events/PuzzlePallettMVEvent.h"
#include "game/model/GameState.h"
#include "game/model/GridModel.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTransitionModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/scenes/PuzzleHost.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/HintOverlay.h"
#include "game/view/HintPopupPleaseRate.h"
#include "game/view/HintPopupReset.h"
#include "game/view/HintPopupSelectNewUL.h"
#include "game/view/HintPopupSelectNextUL.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "game/view/PuzzleMenuView.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/input/TouchEvent.h"
#include "kit/render/RenderTexture.h"
#include "kit/service/Analytics.h"
#include "kit/text/TextField.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

// Marked as reported by every scene; the first of a run writes the reported-achievements file.
constexpr const char* TEST_ACHIEVEMENT = "test1";

bool isZenStage(const std::string& name) { return name == "D" || name == "E"; }

constexpr const char* BOX_TEXTURE = "tutorialStickerBox";
constexpr const char* ARROW_TEXTURE = "tutorialStickerArrow";
// Cells 87 and 88 (row 5, columns 7 and 8) meet in the middle of the first puzzle's boundary.
constexpr int FILL_CELL_A = 87;
constexpr int FILL_CELL_B = 88;
// A sticker's node starts this far off and peels on to the origin.
constexpr double PEEL_X = 500;
constexpr double PEEL_Y = 300;
constexpr double PEEL_ON_SECONDS = 0.7;
// Each peel's sound ends it: it starts this long before the sticker lies flat.
constexpr double PEEL_SOUND_LEAD_SECONDS = 0.1;
constexpr double SEND_AWAY = 400;
constexpr double SEND_AWAY_SECONDS = 0.6;
// The target-count box stands this far above its arrow's origin.
constexpr double SCORE_BOX_ABOVE = 150;
// Step 1's arrow, pointing from the left, overlaps its colour by this part of its width.
constexpr double COLOUR_ARROW_OVERLAP = 0.7;
// The fill box's top stands this far above the fill arrow's origin.
constexpr double FILL_BOX_ABOVE = 20;
// The turned target-count arrow's tip stands this far above the count.
constexpr double SCORE_ARROW_GAP = 20;

// One more of a kind whose number is not fixed; the finished ones are let go.
template <class T>
void keep(std::vector<kit::ScheduledHandle<T>>& handles, const std::shared_ptr<T>& object) {
    std::erase_if(handles, [](const kit::ScheduledHandle<T>& held) { return !held.isScheduled(); });
    handles.emplace_back(object);
}

}  // namespace

Game::Game()
    : _puzzleView(std::make_shared<PuzzleAreaView>()),
      _gridModel(std::make_shared<GridModel>()),
      _paletteModel(std::make_shared<PuzzlePallettModel>()) {
    GameState::instance().setAchievementAlreadyReported(TEST_ACHIEVEMENT);
    addChild(_puzzleView);
    if (Constants::developerMode) {
        // Null, and logged, without the desktop layouts it is built from.
        _menuView = PuzzleMenuView::create();
        if (_menuView) {
            addChild(_menuView);
            _menuController = std::make_shared<PuzzleMenuController>();
            _menuController->setMenuView(_menuView);
        }
    }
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

void Game::onShowHintSelect(HintEvent&) { showHintSelect(); }

void Game::onShowHintReset(HintEvent&) { showHintReset(); }

void Game::onHintFadeOutTouch(kit::TouchEvent& event) {
    // The touch that ends here began here: a touch stays with the object it began on.
    if (event.getTouch(_currentHintFadeOut.get(), kit::Touch::ENDED)) cancelHintBox();
}

void Game::onHintClose() { cancelHintBox(); }

void Game::onHintNew() {
    auto& state = GameState::instance();
    const std::string& name = _nextPuzzle->name;
    // Saved at once: a revealed move stays revealed.
    state.setHintsPurchased(name, state.getHintsPurchased(name) + 1);
    showHintNumber(1);
}

void Game::onHintPlay() {
    if (GameState::instance().getHintsPurchased(_nextPuzzle->name) > 0) showHintNumber(1);
}

void Game::onHintReset() {
    cancelHintBox();
    _showHintsAfterTransition = true;
    if (auto* session = dynamic_cast<PuzzleGridSessionController*>(_currentGridController.get())) {
        session->resetPuzzle();
    } else if (_gridModel->puzzleData) {
        transitionPuzzle(_gridModel->puzzleData);
    }
}

void Game::onHintDoMove() {
    // A refold takes no moves; the overlay closes when the refolded puzzle is forced.
    if (_displayState == DisplayState::TRANSITION || !_currentGridController) return;
    const TurnData turn = _currentHintTurn;
    if (_paletteModel->currentColour != static_cast<int>(turn.colour)) {
        kit::Log::line("Wrong colour selected");
        return;
    }
    cancelHintBox();
    // Counted and heard like any other move; a move the model refuses still moves the replay on.
    const kit::Guard alive = guard();
    _currentGridController->takeMove({turn.x, turn.y});
    if (!alive.isAlive()) return;
    _gridModel->hintStage = turn.turnNumber;
    if (GameState::instance().getHintsPurchased(_nextPuzzle->name) > turn.turnNumber) {
        showHintNumber(turn.turnNumber + 1, NEXT_HINT_DELAY_SECONDS);
    }
}

void Game::onTutorialColourPicked() {
    removeAllTutorialSticker();
    const auto layout = Root::layout(TUTORIAL_LAYOUT);
    const kit::Point scale = stickerScale();
    showFillStickers(layout.get(), scale);
    showScoreStickers(layout.get(), scale);
    // The model of this attempt; a restart before the first move leaves the fill stickers up.
    tutorialEvents.addMap(*_gridModel, PuzzleGridMVEvent::UPDATE_CELL, kit::listen(this, &Game::onTutorialCellChanged));
}

void Game::onTutorialCellChanged(kit::Event& event) {
    // Only the first changed cell counts.
    if (auto* model = event.currentTarget()) {
        tutorialEvents.removeMap(*model, PuzzleGridMVEvent::UPDATE_CELL,
                                 kit::listen(this, &Game::onTutorialCellChanged));
    }
    sendAway(std::exchange(_tutSticker2Box, nullptr), {SEND_AWAY, SEND_AWAY});
    sendAway(std::exchange(_tutSticker2Arrow, nullptr), {SEND_AWAY, SEND_AWAY});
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
    _isLeaving = true;
    removeAllTutorialSticker();
    if (_menuView) _menuView->removeFromParent();
    _gradeCall = kit::Juggler::instance().delayCall(
        [this, onDone = std::move(onDone)] { doAnimOutComplete(onDone); }, GRADE_DELAY_SECONDS, guard());
}

void Game::animOutDiscard() {
    _isLeaving = true;
    removeAllTutorialSticker();
    if (_menuView) _menuView->removeFromParent();
    _puzzleView->animOutDiscard();
    // Stops its folds, and a running refold with them.
    _gridModel->dispose();
}

std::optional<Game::Snapshot> Game::snapshot() const {
    if (_displayState != DisplayState::PUZZLE || !_gridModel->puzzleData || !_currentGridController) {
        return std::nullopt;
    }
    Snapshot taken;
    taken.record.puzzle = _gridModel->puzzleData->name;
    taken.record.turns = _currentGridController->getTurns();
    // A close may come while a move still spreads: the move is kept as made, and a move that wins is the win.
    taken.record.grid = _gridModel->finishedColours();
    taken.record.grid.resize(ResumeData::CELL_COUNT, 0);
    // A grid edited under the controller is never reported as solved.
    taken.isSolved = !_currentGridController->everInEdit() &&
                     (_gridModel->isWon || GridPuzzleModel::isOneColour(taken.record.grid));
    return taken;
}

void Game::restore(const ResumeData& record) {
    if (_currentGridController) {
        _currentGridController->setTurns(record.turns);
        _currentGridController->checkTurnsLogo();
    }
    for (int cell = 0; cell < ResumeData::CELL_COUNT; ++cell) {
        _gridModel->setColourAt(cell, record.grid[static_cast<std::size_t>(cell)]);
    }
}

std::array<std::shared_ptr<Sticker>, 6> Game::tutorialStickers() const {
    return {_tutSticker1Box, _tutSticker1Arrow, _tutSticker2Box, _tutSticker2Arrow, _tutSticker3Box, _tutSticker3Arrow};
}

void Game::transitionPuzzle(std::shared_ptr<PuzzleData> puzzle, std::optional<kit::Point> coord) {
    if (!puzzle) return;
    if (_displayState == DisplayState::NONE) {
        forcePuzzle(std::move(puzzle));
        return;
    }
    // No restart or refold starts while a refold runs.
    if (_displayState == DisplayState::TRANSITION) return;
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
    const bool wasEditing = isEditing();
    dropModelAndController();

    auto model = std::make_shared<GridPuzzleModel>();
    model->initWithData(_nextPuzzle);
    _displayState = DisplayState::PUZZLE;
    _puzzleView->setPuzzle(_nextPuzzle);
    auto controller = std::make_shared<PuzzleGridSessionController>();
    installController(model, controller, wasEditing);
    eventMap.addMap(*controller, HintEvent::SHOW_HINT_SELECT, kit::listen(this, &Game::onShowHintSelect));
    eventMap.addMap(*controller, HintEvent::SHOW_HINT_RESET, kit::listen(this, &Game::onShowHintReset));
    eventMap.addMap(*controller, PuzzleGridCSEvent::COMPLETE_PUZZLE, kit::listen(this, &Game::onCompletePuzzle));

    if (auto onDone = std::exchange(_forceOnDone, nullptr)) {
        const kit::Guard alive = guard();
        onDone(*this);
        if (!alive.isAlive()) return;
    }

    // Every open and every restart alike; a disposed scene never runs it.
    std::erase_if(_ratingPromptChecks, [](const kit::DelayedCallHandle& check) { return !check.isScheduled(); });
    _ratingPromptChecks.push_back(kit::Juggler::instance().delayCall(
        [this] { checkRatingPrompt(); }, RATING_PROMPT_DELAY_SECONDS, guard()));
}

void Game::readyTransitionPuzzle() {
    const bool wasEditing = isEditing();
    const auto startGrid = _gridModel->remakePuzzleData();
    dropModelAndController();
    _displayState = DisplayState::TRANSITION;

    auto model = std::make_shared<GridTransitionModel>();
    model->initWithData(startGrid);
    auto controller = std::make_shared<PuzzleGridTransitionController>();
    installController(model, controller, wasEditing);
    eventMap.addMap(*controller, PuzzleGridCSEvent::DONE_TRANSITION, kit::listen(this, &Game::onDoneTrans));

    if (_puzzleView->gridView()) _puzzleView->gridView()->setTheme(_nextPuzzle->theme());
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

void Game::installController(std::shared_ptr<GridModel> model, std::shared_ptr<PuzzleGridController> controller,
                             bool wasEditing) {
    _gridModel = model;
    if (wasEditing) controller->setIsEditing(true);
    _currentGridController = controller;
    controller->setAreaView(_puzzleView);
    if (_menuController) controller->setMenuController(_menuController);
    controller->setModel(std::move(model));
    controller->setPalletModel(_paletteModel);

    eventMap.addMap(*controller, PuzzleGridCSEvent::FORCE_PUZZLE, kit::listen(this, &Game::onForcePuzzle));
    eventMap.addMap(*controller, PuzzleGridCSEvent::TRANS_PUZZLE, kit::listen(this, &Game::onTransPuzzle));
    eventMap.addMap(*controller, PuzzleGridCSEvent::GOTO_LEVEL_SELECT, kit::listen(this, &Game::onGotoLvlSel));
}

void Game::doAnimOutComplete(const CompleteCallback& onDone) {
    const int numTurns = _currentGridController ? _currentGridController->getTurns() : 0;
    const auto puzzle = _gridModel->puzzleData;
    if (!puzzle) return;
    const auto stage = PuzzleLister::instance().getStageForPuzzle(puzzle->name);
    // A finished attempt always has a grade, so unlike a stage page's icon there is no "never solved" here.
    const Reward reward = gradeMoves(numTurns, puzzle->gold, puzzle->silver);
    const int best = GameState::instance().isLevelDone(puzzle->name);
    // An equal count beats the best.
    const bool beatLast = best == 0 || numTurns <= best;
    const bool shouldDiscard = !beatLast || !stage || reward == Reward::NOT_PASSED;

    _puzzleView->animOutComplete(
        [this, alive = guard(), onDone, stage, puzzle, reward, numTurns, shouldDiscard] {
            if (!alive.isAlive()) return;
            if (!shouldDiscard) {
                if (onDone) onDone(stage, puzzle, reward, numTurns);
                return;
            }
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

    if (stage && isZenStage(stage->name) && reward == Reward::PERFECT && _lastPuzzleTime < ZEN_MILLISECONDS) {
        GameState::instance().submitAchievment(ZEN_ACHIEVEMENT, 1, true);
    }
}

// Null when there is no parent or the parent is no PuzzleHost, so callers test the result before
// use.
PuzzleHost* Game::host() const { return dynamic_cast<PuzzleHost*>(parent()); }

void Game::showHintSelect() {
    // No hints while the tutorial teaches the first puzzle.
    if (_paletteModel->isTutorial) return;
    cancelHintBox();
    if (_gridModel->hintStage != 0) {
        showHintReset();
        return;
    }
    if (!_nextPuzzle) return;
    const std::string& name = _nextPuzzle->name;
    std::shared_ptr<HintPopup> popup;
    if (GameState::instance().getHintsPurchased(name) > 0) {
        popup = std::make_shared<HintPopupSelectNextUL>(name);
    } else {
        popup = std::make_shared<HintPopupSelectNewUL>(name);
    }
    openHintPopup(popup);
    hintPopupEvents.addMap(*popup, HintEvent::PRESS_CLOSE, kit::listen(this, &Game::onHintClose));
    hintPopupEvents.addMap(*popup, HintEvent::PRESS_PLAY, kit::listen(this, &Game::onHintPlay));
    hintPopupEvents.addMap(*popup, HintEvent::PRESS_NEW, kit::listen(this, &Game::onHintNew));
}

void Game::showHintReset() {
    if (_currentHintPopup) return;
    auto popup = std::make_shared<HintPopupReset>();
    openHintPopup(popup);
    hintPopupEvents.addMap(*popup, HintEvent::PRESS_CLOSE, kit::listen(this, &Game::onHintClose));
    hintPopupEvents.addMap(*popup, HintEvent::PRESS_RESET, kit::listen(this, &Game::onHintReset));
}

void Game::openHintPopup(const std::shared_ptr<kit::DisplayObject>& popup) {
    auto& juggler = kit::Juggler::instance();
    auto fadeOut = std::make_shared<kit::Quad>(Constants::layoutWidth, Constants::layoutHeight, 0x000000);
    // It takes every touch aimed below it from the start, but closes the popup only once it has faded in.
    fadeOut->setAlpha(0);
    addChild(fadeOut);
    _currentHintFadeOut = fadeOut;
    auto dim = juggler.tween(fadeOut, HINT_FADE_SECONDS, {{"alpha", HINT_FADE_ALPHA}});
    dim->setOwner(guard()).onComplete([this, weak = std::weak_ptr<kit::Quad>(fadeOut)] {
        const auto faded = weak.lock();
        if (!faded || faded != _currentHintFadeOut) return;
        hintFadeOutEvents.addMap(*faded, kit::TouchEvent::TOUCH, kit::listen(this, &Game::onHintFadeOutTouch));
    });
    _hintFadeOutTween = dim;

    popup->setAlpha(0);
    addChild(popup);
    _currentHintPopup = popup;
    AutoSizer::instance().addElement(popup, HINT_BOX_ITEM);
    auto show = juggler.tween(popup, HINT_FADE_SECONDS, {{"alpha", 1}});
    show->setOwner(guard());
    _hintPopupTween = show;
}

void Game::cancelHintBox() {
    auto& juggler = kit::Juggler::instance();
    // Each slot is empty at once; what it held fades out on its own, so the next popup can fade in over it. A
    // closed popup or background takes no more touches: they reach the puzzle as soon as it has closed.
    const auto fadeAway = [&](const std::shared_ptr<kit::DisplayObject>& object, double seconds) {
        object->setTouchable(false);
        auto tween = juggler.tween(object, seconds, {{"alpha", 0}});
        tween->setOwner(guard()).onComplete([weak = std::weak_ptr<kit::DisplayObject>(object)] {
            if (auto gone = weak.lock()) gone->removeFromParent(true);
        });
        keep(_closingHintTweens, tween);
    };
    if (auto popup = std::exchange(_currentHintPopup, nullptr)) {
        hintPopupEvents.removeAllMappedEvents();
        _hintPopupTween = {};
        fadeAway(popup, HINT_CLOSE_SECONDS);
        // From the fold-down on there is no grid view.
        if (_puzzleView->gridView()) _puzzleView->gridView()->setTouchable(true);
    }
    if (auto fadeOut = std::exchange(_currentHintFadeOut, nullptr)) {
        hintFadeOutEvents.removeAllMappedEvents();
        _hintFadeOutTween = {};
        fadeAway(fadeOut, HINT_FADE_SECONDS);
    }
}

void Game::openHintsAfterReset() {
    if (!std::exchange(_showHintsAfterTransition, false)) return;
    // The finished refold's model is still current, and fresh: the hint menu opens, not the reset popup.
    showHintSelect();
}

void Game::showHintNumber(int number, double delaySeconds) {
    cancelHintBox();
    const auto& puzzle = _nextPuzzle;
    if (!puzzle || !puzzle->solution || number < 1 ||
        static_cast<int>(puzzle->solution->turns.size()) < number) {
        return;
    }
    const auto& grid = _puzzleView->gridView();
    if (!grid || !_puzzleView->pallettView()) return;
    _currentHintTurn = puzzle->solution->turns[static_cast<std::size_t>(number - 1)];
    const int column = static_cast<int>(_currentHintTurn.x);
    const int row = static_cast<int>(_currentHintTurn.y);
    const int colour = static_cast<int>(_currentHintTurn.colour);
    kit::Log::line("hint " + std::to_string(number) + ": x " + std::to_string(column) + ", y " +
                   std::to_string(row) + ", colour " + std::to_string(colour));

    const kit::Point target = cellInScene(row * PuzzleGridController::GRID_WIDTH + column);
    auto overlay = std::make_shared<HintOverlay>(colourInScene(colour), target, delaySeconds);
    _currentHintPopup = overlay;
    hintPopupEvents.addMap(*overlay, HintEvent::DO_MOVE, kit::listen(this, &Game::onHintDoMove));
    // The palette stays touchable, so that the player can pick the circled colour.
    grid->setTouchable(false);
    addChild(overlay);
}

void Game::checkRatingPrompt() {
    const auto& state = GameState::instance();
    if (state.voteDone() || !state.isLevelPassed(RATING_PUZZLE)) return;
    // It replaces an open hint menu or a replay in progress.
    cancelHintBox();
    auto popup = std::make_shared<HintPopupPleaseRate>();
    openHintPopup(popup);
    hintPopupEvents.addMap(*popup, HintEvent::PRESS_CLOSE, kit::listen(this, &Game::onHintClose));
}

void Game::runTutorial() {
    // The cleared pick goes out before the lock, so that the palette shows no selection.
    _paletteModel->pickupColour(0);
    _paletteModel->isTutorial = true;
    tutorialEvents.addMap(*_paletteModel, PuzzlePallettMVEvent::CHANGED_COLOUR,
                          kit::listen(this, &Game::onTutorialColourPicked));

    const auto layout = Root::layout(TUTORIAL_LAYOUT);
    const kit::Point scale = stickerScale();
    sticker1Texture =
        makeBoxFace("Press to select this color", LayoutData::itemOrDefault(layout.get(), "boxText"), scale, false);
    _tutSticker1Box = makeTutorialSticker(sticker1Texture, {1, 1}, true);
    LayoutData::itemOrDefault(layout.get(), "colourBox").applyTo(*_tutSticker1Box);
    addChild(_tutSticker1Box);
    _tutSticker1Arrow = makeTutorialSticker(Root::texture(ARROW_TEXTURE), scale, true);
    const kit::Point point = colourInScene(1);
    _tutSticker1Arrow->setPosition(point.x, point.y);
    addChild(_tutSticker1Arrow);
    _tutSticker1Box->animationNode->setPosition(-PEEL_X, -PEEL_Y);
    _tutSticker1Arrow->animationNode->setPosition(-PEEL_X, -PEEL_Y);

    auto& box = *_tutSticker1Box;
    auto& arrow = *_tutSticker1Arrow;
    if (LayoutData::itemOrDefault(layout.get(), "colourArrow").rotation == 90) {
        // Stood on end just above the colour, the box directly above it, left edges aligned.
        arrow.setRotation(std::numbers::pi / 2);
        arrow.animationNode->setY(PEEL_Y);
        const kit::Rectangle bounds = arrow.getBounds(this);
        arrow.setPosition(arrow.x() + bounds.width / 2, arrow.y() - bounds.height);
        box.setPosition(arrow.x() - bounds.width, arrow.y() - box.getBounds(this).height);
    } else {
        // Pointing at the colour from the left, its top edge level with it, the box beside it.
        const kit::Rectangle bounds = arrow.getBounds(this);
        arrow.setX(arrow.x() - COLOUR_ARROW_OVERLAP * bounds.width);
        const kit::Rectangle boxBounds = box.getBounds(this);
        box.setPosition(arrow.x() - boxBounds.width, arrow.y() + bounds.height / 2 - boxBounds.height / 2);
    }
    peelOn(&Game::_tutSticker1Box, 1.5, "fold_next_4");
    peelOn(&Game::_tutSticker1Arrow, 1.8, "fold_next_5");
}

// The fill box and its arrow, pointing at the middle of the first puzzle's boundary.
void Game::showFillStickers(const LayoutData* layout, const kit::Point& scale) {
    sticker2Texture = makeBoxFace("Fill this area to make everything one color",
                                  LayoutData::itemOrDefault(layout, "boxText"), scale, true);
    _tutSticker2Box = makeTutorialSticker(sticker2Texture, {1, 1}, false);
    LayoutData::itemOrDefault(layout, "fillBox").applyTo(*_tutSticker2Box);
    addChild(_tutSticker2Box);
    _tutSticker2Arrow = makeTutorialSticker(Root::texture(ARROW_TEXTURE), {scale.x, scale.x}, false);
    _tutSticker2Arrow->setRotation(-std::numbers::pi / 2);
    addChild(_tutSticker2Arrow);

    const kit::Point a = cellInScene(FILL_CELL_A);
    const kit::Point b = cellInScene(FILL_CELL_B);
    auto& fillArrow = *_tutSticker2Arrow;
    auto& fillBox = *_tutSticker2Box;
    const bool isFlipped = LayoutData::itemOrDefault(layout, "fillArrow").rotation == -90;
    if (isFlipped) fillArrow.setRotation(-std::numbers::pi);
    const kit::Rectangle arrowBounds = fillArrow.getBounds(this);
    fillArrow.setPosition(b.x, (a.y + b.y) / 2 + arrowBounds.height);
    fillBox.setPosition(fillArrow.x() + arrowBounds.height / 2 - fillBox.getBounds(this).width / 2,
                        fillArrow.y() - FILL_BOX_ABOVE);
    fillBox.animationNode->setPosition(-PEEL_X, -PEEL_Y);
    fillArrow.animationNode->setPosition(PEEL_X, isFlipped ? PEEL_Y : -PEEL_Y);
    peelOn(&Game::_tutSticker2Box, 0, "fold_next_8");
    peelOn(&Game::_tutSticker2Arrow, 0.2, "fold_next_6");
}

// The target-count box and its arrow, pointing at the count on the top bar.
void Game::showScoreStickers(const LayoutData* layout, const kit::Point& scale) {
    const auto scoreText = layout && layout->item("boxText_ScoreOverride") ? "boxText_ScoreOverride" : "boxText";
    sticker3Texture = makeBoxFace("Aim to complete in the perfect number",
                                  LayoutData::itemOrDefault(layout, scoreText), scale, true);
    _tutSticker3Box = makeTutorialSticker(sticker3Texture, {1, 1}, false);
    const LayoutItem scoreBox = LayoutData::itemOrDefault(layout, "scoreBox");
    scoreBox.applyTo(*_tutSticker3Box);
    addChild(_tutSticker3Box);
    _tutSticker3Arrow = makeTutorialSticker(Root::texture(ARROW_TEXTURE), {scale.x, scale.x}, false);
    addChild(_tutSticker3Arrow);

    const LayoutItem scoreArrow = LayoutData::itemOrDefault(layout, "scoreArrow");
    kit::Point target;
    if (const auto& field = _puzzleView->menuTarget()) {
        const kit::Rectangle own = field->getBounds(field.get());
        const kit::Point local = scoreArrow.rotation > 0 ? kit::Point{own.x + own.width / 2, own.y + own.height / 4}
                                                         : kit::Point{own.x, own.y + own.height / 2};
        target = field->getTransformationMatrix(this).transformPoint(local);
    }
    auto& scoreSticker = *_tutSticker3Arrow;
    // Measured as made, before the turn: centred over the count, its tip SCORE_ARROW_GAP above it.
    const kit::Rectangle unturned = scoreSticker.getBounds(this);
    if (scoreArrow.setRotation) {
        scoreSticker.setRotation(std::numbers::pi / 2);
        scoreSticker.setPosition(target.x + unturned.height / 2, target.y - unturned.width - SCORE_ARROW_GAP);
    } else {
        scoreSticker.setPosition(target.x - unturned.width, target.y - unturned.height / 2);
    }
    _tutSticker3Box->setY(scoreSticker.y() - SCORE_BOX_ABOVE);
    _tutSticker3Box->animationNode->setPosition(-PEEL_X, -PEEL_Y);
    scoreSticker.animationNode->setPosition(-PEEL_X, scoreBox.rotation == 90 ? PEEL_Y : -PEEL_Y);
    peelOn(&Game::_tutSticker3Box, 1, "fold_next_4");
    peelOn(&Game::_tutSticker3Arrow, 1.2, "fold_next_5");
}

void Game::removeAllTutorialSticker() {
    for (auto field : {&Game::_tutSticker1Box, &Game::_tutSticker1Arrow, &Game::_tutSticker2Box,
                       &Game::_tutSticker2Arrow, &Game::_tutSticker3Box, &Game::_tutSticker3Arrow}) {
        auto sticker = std::exchange(this->*field, nullptr);
        if (!sticker) continue;
        const double rotation = sticker->rotation();
        const kit::Point to = rotation > 0 ? kit::Point{SEND_AWAY, -SEND_AWAY}
                              : rotation < 0 ? kit::Point{-SEND_AWAY, SEND_AWAY}
                                             : kit::Point{SEND_AWAY, SEND_AWAY};
        sendAway(std::move(sticker), to);
    }
}

void Game::sendAway(std::shared_ptr<Sticker> sticker, const kit::Point& to) {
    if (!sticker) return;
    auto& juggler = kit::Juggler::instance();
    // The move away takes over the node from a peel-on that has not ended.
    juggler.removeTweens(sticker->animationNode.get());
    auto tween = juggler.tween(sticker->animationNode, SEND_AWAY_SECONDS, {{"x", to.x}, {"y", to.y}});
    tween->setOwner(guard()).onComplete([weak = std::weak_ptr<Sticker>(sticker)] {
        if (auto gone = weak.lock()) gone->removeFromParent(true);
    });
    keep(_tutorialTweens, tween);
}

void Game::peelOn(std::shared_ptr<Sticker> Game::*field, double delaySeconds, const char* sound) {
    const auto& sticker = this->*field;
    sticker->setVisible(false);
    auto& juggler = kit::Juggler::instance();
    auto tween = juggler.tween(sticker->animationNode, PEEL_ON_SECONDS, {{"x", 0}, {"y", 0}});
    // Shown only while the scene still holds it: a sticker sent away before its peel began never shows.
    tween->setDelay(delaySeconds).setOwner(guard()).onStart([this, field] {
        if (const auto& held = this->*field) held->setVisible(true);
    });
    keep(_tutorialTweens, tween);
    auto call = juggler.delayCall(
        [this, field, name = std::string(sound)] {
            if (this->*field) Root::playSound(name);
        },
        delaySeconds + PEEL_ON_SECONDS - PEEL_SOUND_LEAD_SECONDS, guard());
    keep(_tutorialCalls, call);
}

// The box image's scale from the automatic item, 1 without one.
kit::Point Game::stickerScale() {
    auto box = std::make_shared<kit::Image>(Root::texture(BOX_TEXTURE));
    AutoSizer::instance().addElement(box, "stickerScale", true);
    AutoSizer::instance().removeElement(box);
    return {box->scaleX(), box->scaleY()};
}

// The box art with its white, bold, centred text, drawn once into a texture of the art's scaled size. The first
// box scales its text's height by the vertical scale, the later ones by the horizontal.
std::shared_ptr<kit::RenderTexture> Game::makeBoxFace(const std::string& text, const LayoutItem& item,
                                                      const kit::Point& scale, bool isLater) {
    auto group = std::make_shared<kit::Sprite>();
    auto box = std::make_shared<kit::Image>(Root::texture(BOX_TEXTURE));
    box->setScaleX(scale.x);
    box->setScaleY(scale.y);
    group->addChild(box);
    auto field = std::make_shared<kit::TextField>(item.width * scale.x, item.height * (isLater ? scale.x : scale.y),
                                                  text, Root::uiFont, item.scaleX * scale.x, 0xFFFFFF, true);
    field->setPosition(item.x * scale.x, item.y * scale.x);
    group->addChild(field);
    auto face = kit::RenderTexture::create(std::max(1.0, box->width()), std::max(1.0, box->height()), true,
                                           kit::TextField::contentScale());
    face->draw(*group);
    group->dispose();
    return face;
}

std::shared_ptr<Sticker> Game::makeTutorialSticker(const std::shared_ptr<kit::Texture>& face,
                                                   const kit::Point& scale, bool isTouchable) {
    auto sticker = std::make_shared<Sticker>(face);
    sticker->setScaleX(scale.x);
    sticker->setScaleY(scale.y);
    sticker->setAlpha(TUTORIAL_ALPHA);
    // Step 1's stickers keep touches from what lies below; the later ones let them through.
    sticker->setTouchable(isTouchable);
    return sticker;
}

kit::Point Game::cellInScene(int cell) const {
    const auto& grid = _puzzleView->gridView();
    if (!grid) return {};
    return grid->getTransformationMatrix(this).transformPoint(grid->getLocalCellPosition(cell));
}

kit::Point Game::colourInScene(int colour) const {
    const auto& palette = _puzzleView->pallettView();
    if (!palette) return {};
    return palette->getTransformationMatrix(this).transformPoint({palette->getColourXCoord(colour), 0});
}

void Game::dispose() {
    _isLeaving = true;
    _ratingPromptChecks.clear();
    _gradeCall = {};
    _slideTween = {};
    _hintPopupTween = {};
    _hintFadeOutTween = {};
    _closingHintTweens.clear();
    _tutorialTweens.clear();
    _tutorialCalls.clear();
    hintPopupEvents.removeAllMappedEvents();
    hintFadeOutEvents.removeAllMappedEvents();
    tutorialEvents.removeAllMappedEvents();
    _puzzleView->dispose();
    if (_menuView) _menuView->dispose();
    if (_menuController) _menuController->dispose();
    dropModelAndController();
    kit::Sprite::dispose();
    for (auto* face : {&sticker1Texture, &sticker2Texture, &sticker3Texture}) {
        if (auto made = std::exchange(*face, nullptr)) made->dispose();
    }
}

}  // namespace pelk
