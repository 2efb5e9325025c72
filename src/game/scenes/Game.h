#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ResumeData.h"
#include "game/data/Reward.h"
#include "game/data/TurnData.h"
#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Point.h"
#include "kit/display/Sprite.h"

namespace kit {
class Event;
class Quad;
class RenderTexture;
class Texture;
class TouchEvent;
}  // namespace kit

namespace pelk {

class GridModel;
class HintEvent;
class LayoutData;
class LayoutItem;
class PuzzleAreaView;
class PuzzleData;
class PuzzleGridController;
class PuzzleGridCSEvent;
class PuzzleHost;
class PuzzleMenuController;
class PuzzleMenuView;
class PuzzlePallettModel;
class StageData;
class Sticker;

// The puzzle scene: one opened puzzle, played one attempt after another. Each attempt is a fresh grid model with
// its own session controller; a restart is a radial refold of the grid into the same puzzle, which ends by forcing
// that puzzle again. Tells its host (its display parent, a PuzzleHost) when the puzzle is solved or left, grades
// the result when asked to animate out, reports the fast-perfect achievement and records play time. It also runs
// the hints (a menu, the reset popup or the rating prompt over a dimmed background, or one solution move's
// overlay, in one popup slot) and the first puzzle's tutorial stickers.
//
// Owned by the host. Owns the area view, the palette model (kept for all attempts, so the pick carries over) and
// the current model and controller, whose events it hears through its EventMap. Its delayed calls and tweens live
// in handles and carry its guard; dispose cancels them, and no attempt starts once it is leaving.
class Game : public kit::Sprite {
public:
    // What the grid shows: nothing yet, an attempt, or a refold into the next attempt.
    enum class DisplayState { NONE, PUZZLE, TRANSITION };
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
    // Once this puzzle is passed, the rating prompt is offered after every start until it is answered.
    static constexpr const char* RATING_PUZZLE = "SBL1_NewColour";
    static constexpr const char* HINT_BOX_ITEM = "hintBox";
    static constexpr double HINT_FADE_SECONDS = 0.3;
    static constexpr double HINT_FADE_ALPHA = 0.3;
    static constexpr double HINT_CLOSE_SECONDS = 0.4;
    // Between a performed hinted move and the overlay of the next.
    static constexpr double NEXT_HINT_DELAY_SECONDS = 0.5;
    static constexpr const char* TUTORIAL_LAYOUT = "Tutorial";
    static constexpr double TUTORIAL_ALPHA = 0.6;

    using ReadyCallback = std::function<void(Game& scene)>;
    using CompleteCallback = std::function<void(std::shared_ptr<const StageData> stage,
                                                std::shared_ptr<PuzzleData> puzzle, Reward reward, int moves)>;

    Game();

    // Starts a new attempt at the puzzle once its theme's atlas is loaded, never within this call. onDone runs
    // once, when the attempt is wired, before the host has put the scene on the display list.
    void forcePuzzle(std::shared_ptr<PuzzleData> puzzle, ReadyCallback onDone = {});
    // The top bar slides in.
    void animIn();
    // Grades the solved puzzle GRADE_DELAY_SECONDS from now and folds it down; onDone gets its stage (none when no
    // stage holds it), the puzzle, the reward (perfect, passed or not passed) and the moves.
    void animOutComplete(CompleteCallback onDone);
    // Folds an unsolved puzzle away and stops its model; the host slides the scene off.
    void animOutDiscard();
    // Teaches the first puzzle with paper stickers; the host calls it right after animIn. From then on, for the
    // scene's life, only colour 1 can be picked and the hint button does nothing.
    void runTutorial();
    // Shows solution move `number` (from 1) in the popup slot after the delay; nothing more when the puzzle has no
    // such move.
    void showHintNumber(int number, double delaySeconds = 0);
    // Twice does no harm.
    void dispose() override;

    // What hibernation keeps of the attempt on screen: a resume record of it with every running move finished,
    // and whether it is solved, or will be once those moves end.
    struct Snapshot {
        ResumeData record;
        bool isSolved = false;
    };
    // None before the first attempt and while a refold runs, whose grid holds area codes, not colours.
    std::optional<Snapshot> snapshot() const;
    // Gives the attempt just made ready the record's moves (and with them its target) and its cells' colours.
    void restore(const ResumeData& record);

    // PUZZLE from the first ready attempt on, TRANSITION while a refold runs; never NONE again.
    DisplayState displayState() const { return _displayState; }
    // The host moves and scales it.
    const std::shared_ptr<PuzzleAreaView>& puzzleView() const { return _puzzleView; }
    // A placeholder until the first attempt, then the model of the attempt or the refold.
    const std::shared_ptr<GridModel>& gridModel() const { return _gridModel; }
    // None before the first attempt.
    const std::shared_ptr<PuzzleGridController>& gridController() const { return _currentGridController; }
    const std::shared_ptr<PuzzlePallettModel>& paletteModel() const { return _paletteModel; }
    // The developer menu and its controller: made with the scene in developer mode when the desktop layouts are
    // there, else none.
    const std::shared_ptr<PuzzleMenuView>& menuView() const { return _menuView; }
    const std::shared_ptr<PuzzleMenuController>& menuController() const { return _menuController; }
    const std::shared_ptr<PuzzleData>& nextPuzzle() const { return _nextPuzzle; }
    double lastPuzzleTime() const { return _lastPuzzleTime; }
    // A hint menu, the reset popup, the rating prompt or a hint overlay; null when the slot is empty.
    const std::shared_ptr<kit::DisplayObject>& currentHintPopup() const { return _currentHintPopup; }
    // The dimmed background under a popup; an overlay has none.
    const std::shared_ptr<kit::Quad>& currentHintFadeOut() const { return _currentHintFadeOut; }
    const TurnData& currentHintTurn() const { return _currentHintTurn; }
    // Step 1's box and arrow, the fill's, the target count's; null once sent away or before they are made.
    std::array<std::shared_ptr<Sticker>, 6> tutorialStickers() const;

protected:
    // Where the scene's own steps call into the hint flow and the tutorial; a test may count the calls.
    // Empties the popup slot and the background at once; what they held fades out and goes.
    virtual void cancelHintBox();
    // After a hint reset's refold, the hint menu opens by itself.
    virtual void openHintsAfterReset();
    virtual void onShowHintSelect(HintEvent& event);
    virtual void onShowHintReset(HintEvent& event);
    // Sends every tutorial sticker away; the target count's stay up until the puzzle animates out.
    virtual void removeAllTutorialSticker();
    // RATING_PROMPT_DELAY_SECONDS after every ready step.
    virtual void checkRatingPrompt();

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
    // Makes the model and its new controller current, wired to the views, the developer menu and the palette, with
    // the edit mode carried over and the events both kinds of controller send the scene heard.
    void installController(std::shared_ptr<GridModel> model, std::shared_ptr<PuzzleGridController> controller,
                           bool wasEditing);
    void doAnimOutComplete(const CompleteCallback& onDone);
    PuzzleHost* host() const;

    // The hint button: a hint menu, or the reset popup once the attempt has taken a tap.
    void showHintSelect();
    void showHintReset();
    // The background fades to HINT_FADE_ALPHA and the popup in, both over HINT_FADE_SECONDS; the popup follows the
    // automatic HINT_BOX_ITEM.
    void openHintPopup(const std::shared_ptr<kit::DisplayObject>& popup);
    void onHintFadeOutTouch(kit::TouchEvent& event);
    void onHintClose();
    void onHintNew();
    void onHintPlay();
    void onHintReset();
    void onHintDoMove();
    kit::Point cellInScene(int cell) const;
    kit::Point colourInScene(int colour) const;

    void onTutorialColourPicked();
    void showFillStickers(const LayoutData* layout, const kit::Point& scale);
    void showScoreStickers(const LayoutData* layout, const kit::Point& scale);
    void onTutorialCellChanged(kit::Event& event);
    static kit::Point stickerScale();
    static std::shared_ptr<kit::RenderTexture> makeBoxFace(const std::string& text, const LayoutItem& item,
                                                           const kit::Point& scale, bool isLater);
    static std::shared_ptr<Sticker> makeTutorialSticker(const std::shared_ptr<kit::Texture>& face,
                                                        const kit::Point& scale, bool isTouchable);
    // Hides the sticker until its node moves from its offset to the origin, after the delay; the sound plays
    // just before the peel ends, while the scene still holds the sticker.
    void peelOn(std::shared_ptr<Sticker> Game::*sticker, double delaySeconds, const char* sound);
    void sendAway(std::shared_ptr<Sticker> sticker, const kit::Point& to);

    DisplayState _displayState = DisplayState::NONE;
    std::shared_ptr<PuzzleAreaView> _puzzleView;
    std::shared_ptr<GridModel> _gridModel;
    std::shared_ptr<PuzzleGridController> _currentGridController;
    std::shared_ptr<PuzzlePallettModel> _paletteModel;
    std::shared_ptr<PuzzleMenuView> _menuView;
    std::shared_ptr<PuzzleMenuController> _menuController;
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

    std::shared_ptr<kit::DisplayObject> _currentHintPopup;
    std::shared_ptr<kit::Quad> _currentHintFadeOut;
    TurnData _currentHintTurn;
    // Open the hint menu when the puzzle is next forced.
    bool _showHintsAfterTransition = false;
    kit::TweenHandle _hintPopupTween;
    kit::TweenHandle _hintFadeOutTween;
    // Closed popups and backgrounds fading out.
    std::vector<kit::TweenHandle> _closingHintTweens;

    std::shared_ptr<Sticker> _tutSticker1Box;
    std::shared_ptr<Sticker> _tutSticker1Arrow;
    std::shared_ptr<Sticker> _tutSticker2Box;
    std::shared_ptr<Sticker> _tutSticker2Arrow;
    std::shared_ptr<Sticker> _tutSticker3Box;
    std::shared_ptr<Sticker> _tutSticker3Arrow;
    // The three boxes' faces.
    std::shared_ptr<kit::RenderTexture> sticker1Texture;
    std::shared_ptr<kit::RenderTexture> sticker2Texture;
    std::shared_ptr<kit::RenderTexture> sticker3Texture;
    // Peel-ons and sends away, and the delayed sounds.
    std::vector<kit::TweenHandle> _tutorialTweens;
    std::vector<kit::DelayedCallHandle> _tutorialCalls;

    // The listeners on the popup slot's object and on the background, dropped when each closes; the tutorial's on
    // the palette model and on a grid model; the controller's, dropped with each controller.
    EventMap hintPopupEvents;
    EventMap hintFadeOutEvents;
    EventMap tutorialEvents;
    EventMap eventMap;
};

}  // namespace pelk
