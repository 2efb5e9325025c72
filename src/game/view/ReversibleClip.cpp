/*
 * Plays either way by reversing the frame list only when the wanted direction differs from the
 * current one, then running the base clip's ordinary play.
 */
#include "game/view/ReversibleClip.h"

namespace pelk {

ReversibleClip::ReversibleClip(const std::vector<std::shared_ptr<kit::Texture>>& textures, double fps)
    : kit::MovieClip(textures, fps) {}

void ReversibleClip::play() {
    if (!_isForwards) flip();
    kit::MovieClip::play();
}

void ReversibleClip::playBackwards() {
    if (_isForwards) flip();
    kit::MovieClip::play();
}

void ReversibleClip::flip() {
    reverseFrames();
    _isForwards = !_isForwards;
}

}  // namespace pelk
