#pragma once

#include <memory>
#include <vector>

#include "game/model/GridModel.h"

namespace pelk {

// The grid during a refold from one puzzle into the next: spreads outward from one cell through each one-colour
// area of the target and jumps into neighbouring areas after a pause. Made by the puzzle scene for every restart
// and refold, and disposed once it has sent "pgTransComp"; it owns its folds and its scheduled jumps.
class GridTransitionModel : public GridModel {
public:
    static constexpr double ANIM_TIME_MAX = 2.7;
    static constexpr double JUMP_DELAY_FACTOR = 2.1;
    static constexpr double SEED_JUMP_DELAY = 0.2;

    // Takes the record being left; the refold starts with radialTransitionTo.
    bool initWithData(std::shared_ptr<PuzzleData> puzzle) override;
    void dispose() override;
    void radialTransitionTo(std::shared_ptr<PuzzleData> puzzle, int startX, int startY, double startDuration = 0);

    int getStaticColourAt(int cell) const override;
    // The end test: sends "pgTransComp" once every cell is refolded; never a win.
    bool checkHasWon() override;
    bool onTransitionExtend(CellChangePuzzleModel& fold, int direction, double cumulativeDuration,
                            const CoverRecord& cover) override;
    // The neighbour in another area that a jump may go to, or −1.
    int checkTransitionCanExtendTrans(const CellChangePuzzleModel& fold, int direction) const;

    bool hasWaitingJumps() const { return !_waitingDelays.empty(); }
    int numAreas() const { return _numAreas; }

    std::vector<int> _startColours;
    std::vector<int> _endColours;
    std::shared_ptr<PuzzleData> nextPuzzleData;
    // Area codes that a jump has entered; the seed's own area is never listed.
    std::vector<int> transitioningNodes;

protected:
    bool transitionColourAt(int cell, int colour, int oldColour, int rotation, double cumulativeDuration,
                            const CoverRecord& cover) override;

private:
    struct Jump {
        int id;
        kit::DelayedCallHandle call;
    };

    void buildAreas();
    void onJump(int id, int cell, int direction, double cumulativeDuration);
    int startColourAt(int cell) const;
    int endColourAt(int cell) const;

    std::vector<Jump> _waitingDelays;
    int _numAreas = 0;
    int _nextJumpId = 0;
    bool _isStarted = false;
    bool _isSameTheme = false;
};

}  // namespace pelk
