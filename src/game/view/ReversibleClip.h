#pragma once

#include <memory>
#include <vector>

#include "kit/display/MovieClip.h"

namespace pelk {

// A frame clip that runs its frames either way from wherever it stands: the palette's folding corners. Owned by
// whoever shows it; put it on the juggler to play it.
//
// Turning round reverses the frame list in place, so the picture never jumps; a clip that does not loop stops on
// the last frame of its current order. play() and playBackwards() hide MovieClip::play(): call them on the clip
// itself, not through a MovieClip reference.
class ReversibleClip : public kit::MovieClip {
public:
    explicit ReversibleClip(const std::vector<std::shared_ptr<kit::Texture>>& textures, double fps = 12);

    // Turns forwards first when it runs backwards, then plays.
    void play();
    // Turns backwards first when it runs forwards, then plays.
    void playBackwards();
    bool isFowards() const { return _isForwards; }

private:
    void flip();

    bool _isForwards = true;
};

}  // namespace pelk
