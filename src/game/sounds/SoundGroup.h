#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/util/Random.h"

namespace kit {
class Sound;
}

namespace pelk {

// A pool of interchangeable sounds picked at random, never the same one twice in a row; owned by the sound manager.
class SoundGroup {
public:
    explicit SoundGroup(std::uint64_t seed) : _random(seed) {}

    void addSound(std::shared_ptr<kit::Sound> sound);
    // Null for an empty group.
    std::shared_ptr<kit::Sound> getRandomSound();

    int count() const { return _count; }
    int lastPick() const { return _lastPick; }

    // The largest volume reduction, 0 to 1; 0 is none.
    double varyVolume = 0;

private:
    std::vector<std::shared_ptr<kit::Sound>> _sounds;
    int _count = 0;
    int _lastPick = -1;
    kit::SeededRandom _random;
};

}  // namespace pelk
