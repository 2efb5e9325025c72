#pragma once

#include "game/controllers/PuzzleGridController.h"
#include "game/data/Prize.h"

namespace pelk {

class PuzzleGridMVEvent;

// The controller of one attempt at a puzzle: adds the touches, the palette presses, the gold-then-silver target,
// the restart, the hint request and the completion to the base. Made by the puzzle scene for every attempt.
class PuzzleGridSessionController : public PuzzleGridController {
public:
    bool setAreaView(std::shared_ptr<PuzzleAreaView> areaView) override;
    // Shows the gold target and a count of 0, and listens for the model's win and its done tests.
    bool setModel(std::shared_ptr<GridModel> model) override;
    void takeMove(const kit::Point& point) override;
    // Silver once the count is above gold; the menu scene calls it after restoring a resumed count.
    void checkTurnsLogo() override;
    // The restart: a refold into the puzzle now, or once the running folds have ended. Nothing after the win.
    void resetPuzzle();

    bool isResetWaiting() const { return _isResetWaiting; }

    // Gold while gold is shown, silver from the switch on; none before binding and after the win.
    Prize currentAimPrize = Prize::NONE;

protected:
    std::vector<std::pair<const char*, kit::Listener>> menuListeners() override;

private:
    void onPressHint();
    void onPuzzleComplete(PuzzleGridMVEvent& event);
    void onDoneTurns();

    void showSilverTarget();

    bool _isResetWaiting = false;
};

}  // namespace pelk
