#pragma once

#include <memory>
#include <optional>

#include "game/controllers/PuzzleGridController.h"

namespace pelk {

// The controller of a radial refold into the next puzzle: keeps only the base's listeners on the area view, so
// that no grid touch, restart, hint or palette press reaches it while the home button still leaves. Made by the
// puzzle scene for every restart and refold.
class PuzzleGridTransitionController : public PuzzleGridController {
public:
    // Starts the refold from the cell, or from the target's centre cell without one, with the first folds already
    // at the pace a spread reaches after startDuration seconds; the palette takes the target's theme.
    void radialTransitionTo(std::shared_ptr<PuzzleData> puzzle, std::optional<kit::Point> startCoord = std::nullopt,
                            double startDuration = 0);
    void dispose() override;

    const std::shared_ptr<PuzzleData>& nextPuzzle() const { return _nextPuzzle; }

private:
    void onTransitionComplete();

    std::shared_ptr<PuzzleData> _nextPuzzle;
    // The model's end of the refold, apart from the base's registrations.
    EventMap _transitionEventMap;
};

}  // namespace pelk
