#pragma once

#include <array>
#include <memory>

#include "kit/display/Sprite.h"

namespace kit {
class Event;
class Quad;
}  // namespace kit

namespace pelk {

// The intro clip of the start-up layer: sixteen squares of paper fly in, turn over and settle into the title
// square, which then folds itself away towards the top left for the title sticker to peel back on. Drawn by
// code, one pose per frame; it never plays by itself: the start-up object owns it and shows it frame by frame.
// Measured for a stage 768 units wide.
class animIntro : public kit::Sprite {
public:
    static constexpr int TOTAL_FRAMES = 335;
    // Entering this frame stops the clip and raises "complete".
    static constexpr int SCRIPT_FRAME = 335;
    // The title square the paper settles into, in the clip's units.
    static constexpr double SQUARE_SIDE = 500;
    static constexpr double SQUARE_CENTRE_X = 384;
    static constexpr double SQUARE_CENTRE_Y = 260;

    animIntro();

    int totalFrames() const { return TOTAL_FRAMES; }
    // From 1.
    int currentFrame() const { return _currentFrame; }
    // Shows the frame (clamped into 1 to TOTAL_FRAMES) and runs its script when it enters the script frame.
    void gotoAndStop(int frame);

    // The completion event the script raised, kept here; null until then.
    std::shared_ptr<kit::Event> doneEvent;

private:
    static constexpr int SHEETS = 16;

    void showFrame(int frame);
    void onScriptFrame();

    std::array<std::shared_ptr<kit::Quad>, SHEETS> _shadows;
    std::array<std::shared_ptr<kit::Quad>, SHEETS> _sheets;
    int _currentFrame = 0;
};

}  // namespace pelk
