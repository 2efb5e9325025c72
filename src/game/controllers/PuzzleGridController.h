#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/utils/EventMap.h"
#include "kit/display/Point.h"
#include "kit/events/EventDispatcher.h"
#include "kit/events/Listener.h"

namespace pelk {

class GridModel;
class PuzzleAreaView;
class PuzzleAreaVCEvent;
class PuzzleData;
class PuzzleGridCSEvent;
class PuzzleMenuController;
class PuzzleMenuVCEvent;
class PuzzlePallettModel;
class PuzzlePallettVCEvent;

// Stands between the puzzle area view and the current grid model with the scene's palette model: turns view
// events into model operations, counts the moves of the attempt and tells the puzzle scene, through
// PuzzleGridCSEvents on itself, when to refold, open, complete or leave a puzzle. Made by the puzzle scene with
// each new model and disposed when the next one replaces it; it holds what it is bound to and listens through its
// EventMap. The base keeps the wiring, the move and the developer editor's actions.
class PuzzleGridController : public kit::EventDispatcher {
public:
    // The grid of every puzzle the game ships or the editor makes.
    static constexpr int GRID_WIDTH = PuzzleData::GRID_WIDTH;
    static constexpr int GRID_HEIGHT = PuzzleData::GRID_HEIGHT;
    static constexpr const char* MOVE_SOUND = "fold_start";

    PuzzleGridController() = default;

    // False when a view is bound already.
    virtual bool setAreaView(std::shared_ptr<PuzzleAreaView> areaView);
    // Binds the developer menu's controller (developer mode) and listens to its requests; one bound before is
    // told to disconnect from this controller and is heard no more.
    virtual bool setMenuController(std::shared_ptr<PuzzleMenuController> menuController);
    // False without an area view; binds the model and its puzzle, tells the menu controller the puzzle and shows
    // it on the grid view.
    virtual bool setModel(std::shared_ptr<GridModel> model);
    // The palette model takes the bound puzzle and the palette view shows it.
    void setPalletModel(std::shared_ptr<PuzzlePallettModel> model);
    // The blocker: the editor paints cells without paper.
    void onDebugSetBlock();
    void onMenuTglEdit(PuzzleMenuVCEvent& event);
    bool isEditing() const { return _isEditing; }
    void setIsEditing(bool value);
    // A changed count is shown on the move counter.
    void setTurns(int turns);
    int getTurns() const { return _puzzleTurns; }
    // One move at the cell (column, row) with the picked colour.
    virtual void takeMove(const kit::Point& point);
    // The target check; nothing in the base.
    virtual void checkTurnsLogo() {}
    // Closes the developer menu if this controller opened it, then removes every registration; the controller
    // hears nothing more.
    virtual void dispose();

    bool isComplete() const { return _isComplete; }
    bool everInEdit() const { return _everInEdit; }
    const std::shared_ptr<PuzzleAreaView>& areaView() const { return _areaView; }
    const std::shared_ptr<GridModel>& gridModel() const { return _gridModel; }
    const std::shared_ptr<PuzzleData>& currentPuzzle() const { return _currentPuzzle; }
    const std::shared_ptr<PuzzleMenuController>& menuController() const { return _menuController; }

protected:
    // The editor's paint of one cell with the picked colour.
    void makeEdit(const kit::Point& point);
    void onPressPallett(PuzzlePallettVCEvent& event);
    void onGridTouchDown(PuzzleAreaVCEvent& event);
    void onGridTouchMoved(PuzzleAreaVCEvent& event);
    // Raises a scene event with the puzzle on this controller.
    void sendToScene(const char* type, std::shared_ptr<PuzzleData> puzzle = nullptr);
    int pickedColour() const;
    // The registrations on the menu controller, made and dropped together; the session controller adds its own.
    virtual std::vector<std::pair<const char*, kit::Listener>> menuListeners();
    static bool isOnGrid(int x, int y) { return x >= 0 && x < GRID_WIDTH && y >= 0 && y < GRID_HEIGHT; }

    std::shared_ptr<GridModel> _gridModel;
    std::shared_ptr<PuzzleData> _currentPuzzle;
    std::shared_ptr<PuzzleAreaView> _areaView;
    // None outside developer mode.
    std::shared_ptr<PuzzleMenuController> _menuController;
    std::shared_ptr<PuzzlePallettModel> _pallettModel;
    bool _isEditing = false;
    // Set with editing and never cleared: a grid edited under this controller is never reported as solved.
    bool _everInEdit = false;
    bool _isComplete = false;
    // −1 until a session controller is bound to its model.
    int _puzzleTurns = -1;
    EventMap eventMap;

private:
    void onPressHome();
    void onPressMenu();
    void onMenuSetPuzzle(PuzzleMenuVCEvent& event);
    void onSavePuzzle(PuzzleMenuVCEvent& event);
    void onEmptyPuzzle();
};

}  // namespace pelk
