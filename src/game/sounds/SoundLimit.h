#pragma once

#include <optional>

namespace pelk {

// How many sounds of a group may play at once and how soon after one another they may start; owned by the
// sound manager, counted by the instances that play under it.
class SoundLimit {
public:
    // instances: most playing at once, -1 for no limit; delaySeconds: least time between two starts, 0 for none.
    SoundLimit(int instances, double delaySeconds) : _limit(instances), _delay(delaySeconds) {}

    // Measured on the runtime's millisecond clock, which keeps running while the animation clock is stopped.
    bool canPlay() const;
    void addInstance();
    void removeInstance();

    int playing() const { return _playing; }

private:
    int _limit;
    int _playing = 0;
    std::optional<double> _lastStartSeconds;
    double _delay;
};

}  // namespace pelk
