#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {

// A peak limiter on the final mix: brings back the gain the mix was lowered by to leave room for overlapping
// sounds, and lowers it at once wherever a frame would pass the ceiling, letting it back over the release time.
// No sample it writes reaches the ceiling, so none reaches full scale. Owned by whoever runs the mix, one per
// stream: its state follows the samples.
class Limiter {
public:
    // −1 dBFS: below full scale by a margin no rounding can cross.
    static constexpr double CEILING = 0.891;
    // Long enough not to pump on the fold sounds' clicks, short enough that a quiet sound after a loud overlap
    // is back at its level at once to the ear.
    static constexpr double RELEASE_SECONDS = 0.08;

    Limiter(int frequency, int channels, double makeUpGain);

    // Interleaved frames in place.
    void process(std::int16_t* samples, std::size_t sampleCount);

    double gain() const { return _gain; }

private:
    int _channels;
    double _makeUpGain;
    double _releasePerFrame;
    double _gain = 1;
};

}  // namespace kit
