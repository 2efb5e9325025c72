#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/model/CellChangePuzzleModel.h"
#include "kit/anim/DelayedCall.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/events/EventDispatcher.h"

namespace pelk {

class PuzzleGridMVEvent;

// The colours of one grid while it is played, and the fold-by-fold spread of each move. Made and owned by the
// puzzle scene (std::shared_ptr); it owns its folds and its done timer and stops both in dispose.
class GridModel : public kit::EventDispatcher {
public:
    GridModel() = default;
    ~GridModel() override;

    virtual bool initWithData(std::shared_ptr<PuzzleData> puzzle);
    // Stops every fold and the done timer; from then on fold callbacks and the win test do nothing.
    virtual void dispose();
    virtual int getStaticColourAt(int cell) const;
    virtual bool isCellTransitioning(int cell) const;
    virtual void setColourAt(int cell, int colour);
    virtual bool isTransitioning() const;
    // One move at the cell (x, y); true when a move was made.
    virtual bool takeTurn(int x, int y, int colour);
    virtual std::shared_ptr<PuzzleData> remakePuzzleData() const;
    // The colours once every running move has spread as far as it will: the moves in the order they were made,
    // each fold's cell set and the region of the move's old colour it reaches filled. A restart that waits
    // lets the running folds end and spreads no further, as the folds themselves would.
    std::vector<int> finishedColours() const;
    virtual bool checkHasWon();

    // The calls through which a running fold works on the model.
    virtual void onTransitionCompleteColourChange(CellChangePuzzleModel& fold);
    virtual void onTransitionComplete(CellChangePuzzleModel& fold);
    virtual bool onTransitionExtend(CellChangePuzzleModel& fold, int direction, double cumulativeDuration,
                                    const CoverRecord& cover);
    // The neighbour the fold may enter in that direction, or −1.
    virtual int checkTransitionCanExtend(const CellChangePuzzleModel& fold, int direction,
                                         const CoverRecord& cover) const;

    // The neighbour of a cell in a direction code (1 up, 2 right, 3 down, 4 left), or −1 at the grid's edge.
    int neighbourOf(int cell, int direction) const;
    bool isEnabled() const { return _enabled; }
    bool hasDoneTimer() const { return _checkDoneTimer.isScheduled(); }

    int width = 0;
    int height = 0;
    std::shared_ptr<PuzzleData> puzzleData;
    // Current colour of every cell; the refold keeps area codes here instead.
    std::vector<int> _colours;
    bool isWon = false;
    // 0 fresh, −1 once a tap reached the model, k ≥ 1 after the kth solution move played as a hint.
    int hintStage = 0;
    // A restart waits for the running folds: no move is taken and no fold starts.
    bool shouldReset = false;

protected:
    virtual bool transitionColourAt(int cell, int colour, int oldColour, int rotation, double cumulativeDuration,
                                    const CoverRecord& cover);
    bool isCell(int cell) const { return cell >= 0 && static_cast<std::size_t>(cell) < _colours.size(); }
    // Sends the event; false when a listener destroyed the model meanwhile.
    bool send(PuzzleGridMVEvent& event);

    std::map<int, std::shared_ptr<CellChangePuzzleModel>> _transitions;
    std::vector<CoverRecord> _transitionGridCoveredRecord;
    bool _enabled = true;
    kit::DelayedCallHandle _checkDoneTimer;

private:
    void stopEverything();
    void onCheckDone();
};

}  // namespace pelk
