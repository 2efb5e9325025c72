#pragma once

#include <memory>

#include "kit/display/Sprite.h"

namespace kit {
class MovieClip;
}

namespace pelk {

// The press shadow of a tap on a cell that already holds the picked colour: the "press_shadow" frames played
// once at 12 frames a second, after which it leaves its parent and is disposed. Owned by the display parent that
// shows it; the animation clock holds its clip weakly.
class IndentView : public kit::Sprite {
public:
    static constexpr const char* FRAMES_PREFIX = "press_shadow";
    static constexpr double FRAMES_PER_SECOND = 12;

    // Starts at once.
    IndentView();

    // Stops the clip, takes it off the clock and drops its end listener.
    void dispose() override;

    const std::shared_ptr<kit::MovieClip>& clip() const { return _clip; }

private:
    void onClipComplete();

    std::shared_ptr<kit::MovieClip> _clip;
};

}  // namespace pelk
