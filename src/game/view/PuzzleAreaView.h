#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Prize.h"
#include "game/data/Reward.h"
#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class Check;
class Image;
class RenderTexture;
class TextField;
class TextInput;
class TouchEvent;
}  // namespace kit

namespace pelk {

class LayoutData;
class PuzzleData;
class PuzzleGridView;
class PuzzlePallettView;

// The whole puzzle screen but its popups: places the grid view and the palette view, owns the menu bar (target
// image, target number, move counter; hint, restart and home buttons), turns touches into PuzzleAreaVCEvents on
// itself, slides the bar in and out and runs the end-of-puzzle fold-down; in developer mode a touch on the top
// bar opens a small debug menu. Made once by the puzzle scene, which owns it; each attempt's controllers bind to
// it. Everything timed is held in handles, one field per purpose, and cancelled by dispose.
class PuzzleAreaView : public kit::Sprite {
public:
    // The menu bar's art: the tall phones' (no backing image), the other phones' and the tablets'.
    enum class MenuLayout { DEFAULT = 1, IPHONE4 = 2, IPAD = 3 };
    static constexpr const char* LAYOUT = "PuzzleSession";
    static constexpr const char* DEBUG_LAYOUT = "DebugMenu";
    // How far below its place the menu bar slides in from and out to.
    static constexpr double MENU_SLIDE = 300;

    // Builds the screen with the menu bar hidden, no target image, "0" as target and "1" as move count.
    PuzzleAreaView();

    // The puzzle shown; its name becomes the debug menu's save name.
    void setPuzzle(std::shared_ptr<PuzzleData> puzzle);
    // The prize and its move count, -1 showing "?". The prize already shown changes nothing; Prize::NONE
    // changes only the number.
    void swapToTargetPrize(Prize prize, int count);
    void setTurnCount(int num);
    // The stage letter and the puzzle's place in its stage, on layouts that have a stage title.
    void setStageName(const std::string& stage, int num);
    // Slides the menu bar up into place, after most of the puzzle's growth.
    void animIn();
    // Leaves an unsolved puzzle: palette out at once, menu bar down, grid folded away without a result.
    void animOutDiscard();
    // Leaves a solved puzzle: the fold-down with its result sticker at once, then the palette and the menu bar.
    // The reward picks the sticker; score is the move count. onDone (may be empty) is called once, at the end.
    void animOutComplete(std::function<void()> onDone, Reward reward, int score, double speed = 1,
                         bool shouldDiscard = false);
    // Folds the grid's short ends in, then its four corners, then peels the result sticker on (none for
    // Reward::NONE). From the call the grid view is gone. onDone (may be empty) is called once, at the end.
    void foldDownGrid(std::function<void()> onDone, Reward reward, int score, double speed = 1);
    // Twice does no harm.
    void dispose() override;

    // The controllers and the puzzle scene reach the views here; the grid view is null from the fold-down on.
    const std::shared_ptr<PuzzleGridView>& gridView() const { return _gridView; }
    const std::shared_ptr<PuzzlePallettView>& pallettView() const { return _pallettView; }
    // The target number; the tutorial points at it.
    const std::shared_ptr<kit::TextField>& menuTarget() const { return _menuTarget; }
    const std::shared_ptr<kit::Sprite>& menuSprite() const { return _menuSprite; }
    const std::shared_ptr<kit::Sprite>& menuTop() const { return _menuTop; }
    const std::shared_ptr<kit::TextField>& menuTurns() const { return _menuTurns; }
    const std::shared_ptr<kit::Button>& homeButton() const { return _homeButton; }
    const std::shared_ptr<kit::Button>& resetButton() const { return _resetButton; }
    const std::shared_ptr<kit::Button>& hintButton() const { return _hintButton; }
    // Null unless the layout has a stage title.
    const std::shared_ptr<kit::Sprite>& menuTitleSprite() const { return _menuTitleSprite; }
    Prize currentTargetPrize() const { return _currentTargetPrize; }
    MenuLayout menuLayout() const { return _menuLayout; }
    // Null until first opened.
    const std::shared_ptr<kit::Sprite>& debugMenu() const { return _debugMenu; }
    bool isDebugMenuUp() const { return _debugMenuUp; }
    const std::shared_ptr<PuzzleData>& puzzle() const { return _puzzle; }
    const std::string& puzzleSaveName() const { return _puzzleSaveName; }
    // The fold-down's picture, on top of the view; null before it starts.
    const std::shared_ptr<kit::Sprite>& foldDownPicture() const { return _foldPicture; }

private:
    void onGridTouch(kit::TouchEvent& event);
    void onMenuTopTouch(kit::TouchEvent& event);
    void onHomeTriggered();
    void onResetTriggered();
    void onHintTriggered();
    void onEditToggled();
    void onBlockerTriggered();
    void onPuzzleMenuTriggered();
    void onSaveTriggered();
    void onLevelNameChanged();

    void buildMenuBar(const LayoutData* layout);
    std::shared_ptr<kit::Button> addButton(const LayoutData* layout, const char* item, const char* autoItem,
                                           const std::string& up, const std::string& down, const std::string& over);
    void dispatchAreaEvent(const char* type);
    // Tweens the menu bar down by MENU_SLIDE and hides it at the end.
    void slideMenuOut(double durationSeconds, double delaySeconds);

    void setDebugMenuUp(bool up);
    void buildDebugMenu();

    void foldCorners(Reward reward, int score, double speed);
    void peelResult(Reward reward, int score, double speed);
    void finishFoldDown();
    // A one-shot sound effect, when the asset exists, after the delay.
    void playSoundAfter(const std::string& name, double delaySeconds);

    std::shared_ptr<PuzzleGridView> _gridView;
    std::shared_ptr<PuzzlePallettView> _pallettView;
    std::shared_ptr<kit::Sprite> _menuSprite;
    std::shared_ptr<kit::Sprite> _menuTop;
    std::shared_ptr<kit::TextField> _menuTarget;
    std::shared_ptr<kit::Image> _menuTopImage;
    std::shared_ptr<kit::TextField> _menuTurns;
    std::shared_ptr<kit::Button> _homeButton;
    std::shared_ptr<kit::Button> _resetButton;
    std::shared_ptr<kit::Button> _hintButton;
    Prize _currentTargetPrize = Prize::NONE;
    std::shared_ptr<kit::Sprite> _menuTitleSprite;
    MenuLayout _menuLayout = MenuLayout::DEFAULT;
    std::shared_ptr<kit::Sprite> _debugMenu;
    std::shared_ptr<kit::Check> _editCheck;
    std::shared_ptr<kit::TextInput> _levelNameField;
    bool _debugMenuUp = false;
    std::shared_ptr<PuzzleData> _puzzle;
    std::string _puzzleSaveName;

    kit::TweenHandle _menuTween;
    kit::TweenHandle _debugMenuTween;

    // The fold-down: the shared canvas it cuts from, the picture in canvas pixels and the folding ends on it.
    std::shared_ptr<kit::RenderTexture> _foldCanvas;
    std::shared_ptr<kit::Sprite> _foldPicture;
    std::vector<std::shared_ptr<kit::DisplayObject>> _foldFlaps;
    std::function<void()> _foldOnDone;
    kit::TweenHandle _foldEndsTween;
    std::vector<kit::TweenHandle> _foldStickerTweens;
    kit::DelayedCallHandle _foldCornersCall;
    kit::DelayedCallHandle _foldResultCall;
    kit::DelayedCallHandle _foldDoneCall;
    std::vector<kit::DelayedCallHandle> _foldSoundCalls;

    EventMap eventMap;
};

}  // namespace pelk
