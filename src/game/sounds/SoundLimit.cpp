/*
 * Allows or refuses a start from a running count and the time of the last start.
 */
#include "game/sounds/SoundLimit.h"

#include "kit/time/RunLoop.h"

namespace pelk {

namespace {
double nowSeconds() { return kit::RunLoop::instance().getTimer() / 1000; }
}  // namespace

bool SoundLimit::canPlay() const {
    if (_limit > -1 && _playing >= _limit) return false;
    // The first start has no earlier time to wait for.
    if (_delay != 0 && _lastStartSeconds && nowSeconds() - *_lastStartSeconds < _delay) return false;
    return true;
}

void SoundLimit::addInstance() {
    _lastStartSeconds = nowSeconds();
    ++_playing;
}

void SoundLimit::removeInstance() { --_playing; }

}  // namespace pelk
