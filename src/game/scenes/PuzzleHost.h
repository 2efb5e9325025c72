#pragma once

namespace pelk {

class Game;

// What the puzzle scene asks of the scene that shows it. The menu scene implements it; the puzzle scene finds it
// as its display parent and answers nothing itself: the host replies with animOutComplete or animOutDiscard.
class PuzzleHost {
public:
    virtual ~PuzzleHost() = default;

    // The puzzle was solved; its play time is already recorded.
    virtual void completeActivePuzzle(Game& scene) = 0;
    // The player left through the home button.
    virtual void discardActivePuzzle(Game& scene) = 0;
};

}  // namespace pelk
