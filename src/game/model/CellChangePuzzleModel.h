#pragma once

#include <memory>
#include <vector>

#include "kit/anim/Animatable.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/util/Guard.h"

namespace pelk {

class GridModel;

// One move's cells, each marked once the move's spread has entered it; shared by the move's folds.
using CoverRecord = std::shared_ptr<std::vector<bool>>;

// One cell's part in a spreading colour change: a timed object on the animation clock that tries its relative
// left at half its duration, ahead at three quarters, then changes its cell and tries its right. Owned by the grid
// model that started it (held there by std::shared_ptr; the clock holds it weakly).
class CellChangePuzzleModel : public kit::Animatable, public std::enable_shared_from_this<CellChangePuzzleModel> {
public:
    static constexpr double ANIM_DUR_START = 0.7;
    static constexpr double ANIM_DUR_END = 0.03;
    static constexpr double TRANS_DELAY_RAND = 4;
    static constexpr int MOVE_LEFT = 2;
    static constexpr int MOVE_UP = 3;
    static constexpr int MOVE_RIGHT = 4;
    static constexpr int ROT_UP = 1;
    static constexpr int ROT_RIGHT = 2;
    static constexpr int ROT_DOWN = 3;
    static constexpr int ROT_LEFT = 4;
    static constexpr int CHANGEMODE_NORMAL = 0;

    CellChangePuzzleModel() = default;
    CellChangePuzzleModel(const CellChangePuzzleModel&) = delete;
    CellChangePuzzleModel& operator=(const CellChangePuzzleModel&) = delete;

    // The fold must be owned by a std::shared_ptr: it joins the clock, and its put-off tries keep it alive.
    void startWith(GridModel& model, int cell, int colour, int oldColour, int rotation, double cumulativeDuration,
                   CoverRecord cover, double animTimeMax = 4, bool forceFast = false,
                   int changeMode = CHANGEMODE_NORMAL);
    double getNewDuration(double cumulativeDuration) const;

    void advanceTime(double time) override;
    bool isFinished() const override { return !enabled || _numChecked >= 3; }

    void onCheckExtendLeft() { onCheckExtend(MOVE_LEFT); }
    void onCheckExtendUp() { onCheckExtend(MOVE_UP); }
    void onCheckExtendRight() { onCheckExtend(MOVE_RIGHT); }

    // Cancels the put-off tries, leaves the clock and lets go of the model: nothing of the fold runs again.
    void stop();

    // The direction code tried at a stage (MOVE_LEFT, MOVE_UP, MOVE_RIGHT) by a fold travelling in `rotation`;
    // 0 for anything else.
    static int directionFor(int rotation, int stage);

    bool isStarted() const { return _isStarted; }
    // The cells its move has entered; shared by the move's folds, so it tells which move a fold belongs to.
    const CoverRecord& coverRecord() const { return _gridCovered; }
    double cumulativeDuration() const { return _cumulativeDuration; }

    int cellNum = 0;
    int colour = 0;
    int oldColour = 0;
    int rotation = 0;
    // Seconds from start to the colour change; 0 until started (see isStarted).
    double duration = 0;
    int changeMode = CHANGEMODE_NORMAL;
    bool enabled = true;

private:
    void processQuarter(int index);
    void tryStage(int stage, double delayFactor);
    void onCheckExtend(int stage);
    // The model, while it is attached and alive.
    GridModel* model() const;

    double _animTimeMax = 4;
    GridModel* _callback = nullptr;
    kit::Guard _callbackAlive;
    double _timeDone = 0;
    double _intervalTime = 0;
    int _intervalCount = -1;
    double _cumulativeDuration = 0;
    std::vector<kit::DelayedCallHandle> _delayCalls;
    CoverRecord _gridCovered;
    int _numChecked = 0;
    bool _isStarted = false;
};

}  // namespace pelk
