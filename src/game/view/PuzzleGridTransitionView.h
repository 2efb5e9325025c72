#pragma once

#include <memory>
#include <vector>

#include "kit/anim/Animatable.h"
#include "kit/anim/DelayedCall.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"

namespace kit {
class MovieClip;
class Texture;
}  // namespace kit

namespace pelk {

class foldMCFactory;

// One fold clip: a frame clip of a colour's fold frames turned to the fold's direction, with its start and flip
// sounds. Kept by its pool while idle and by the grid view's clip container while shown; while it runs the
// animation clock owns it too, so a clip taken out of view still ends on time, sounds and goes back to its pool,
// or disposes itself when the pool has gone.
class PuzzleGridTransitionView : public kit::Sprite, public kit::Animatable {
public:
    using Frames = std::vector<std::shared_ptr<kit::Texture>>;

    static constexpr const char* START_SOUND_GROUP = "fold_start";
    static constexpr const char* FLIP_SOUND_GROUP = "fold_next";
    // The flips sound at these fractions of the fold's duration, when the paper passes its two edges.
    static constexpr double FIRST_FLIP = 1.9 / 4;
    static constexpr double SECOND_FLIP = 3.9 / 4;

    PuzzleGridTransitionView() = default;

    // The frames, drawn for a fold travelling up, turn about the frame's centre; the pool is held weakly. True.
    bool initWith(const Frames& textures, const std::shared_ptr<foldMCFactory>& factory, int factoryIndex);
    // A direction code: the clip turns by (value − 1) quarter turns clockwise.
    void setMovieRotation(int value);
    // Starts the clip over the duration, in seconds, which is also the volume of its sounds.
    void setDuration(double duration);
    void onFlipSound();
    // The end: out of its parent (not disposed), off the clock and back to its pool.
    void onRemove();
    void dispose() override;

    void advanceTime(double seconds) override;
    bool isFinished() const override { return !_isRunning; }

    const std::shared_ptr<kit::MovieClip>& clip() const { return _clip; }
    bool isRunning() const { return _isRunning; }
    double volume() const { return _volume; }
    int factoryIndex() const { return _factoryIndex; }

private:
    void cancelCalls();
    void leaveClock();

    std::shared_ptr<kit::MovieClip> _clip;
    std::weak_ptr<foldMCFactory> _factory;
    int _factoryIndex = 0;
    kit::DelayedCallHandle _firstFlipCall;
    kit::DelayedCallHandle _secondFlipCall;
    kit::DelayedCallHandle _removeCall;
    double _volume = 0;
    bool _isRunning = false;
};

}  // namespace pelk
