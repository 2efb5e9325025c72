/*
 * Picks by index, redrawing until the index differs from the last one.
 */
#include "game/sounds/SoundGroup.h"

#include "kit/sound/Sound.h"

namespace pelk {

void SoundGroup::addSound(std::shared_ptr<kit::Sound> sound) {
    _sounds.push_back(std::move(sound));
    _count = static_cast<int>(_sounds.size());
}

std::shared_ptr<kit::Sound> SoundGroup::getRandomSound() {
    if (_count == 0) return nullptr;
    // A group of one skips the redraw, which could never end there.
    int index = _random.nextInt(_count);
    while (_count > 1 && index == _lastPick) index = _random.nextInt(_count);
    _lastPick = index;
    return _sounds[index];
}

}  // namespace pelk
