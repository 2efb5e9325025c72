/*
 * Multiplies each frame by a make-up gain and by a running gain that drops within a single frame
 * and climbs back exponentially. The running gain carries over between calls, so a stream can be
 * cut into blocks of whole frames at any point.
 */
#include "kit/sound/Limiter.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
constexpr double FULL_SCALE = 32767;
}

Limiter::Limiter(int frequency, int channels, double makeUpGain)
    : _channels(std::max(1, channels)),
      _makeUpGain(makeUpGain),
      _releasePerFrame(1 - std::exp(-1 / (RELEASE_SECONDS * std::max(1, frequency)))) {}

void Limiter::process(std::int16_t* samples, std::size_t sampleCount) {
    constexpr double ceiling = CEILING * FULL_SCALE;
    const std::size_t frames = sampleCount / static_cast<std::size_t>(_channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        std::int16_t* first = samples + frame * static_cast<std::size_t>(_channels);
        double peak = 0;
        for (int c = 0; c < _channels; ++c) peak = std::max(peak, std::abs(first[c] * _makeUpGain));
        // Recovers before the ceiling test, so the gain tested is the one applied. At 44100 Hz a
        // frame closes about 0.00028 (1/3528) of the distance to 1.
        _gain += (1 - _gain) * _releasePerFrame;
        // Both sides take one gain, so a sound does not wander across the stereo picture while it is held down.
        if (peak * _gain > ceiling) _gain = ceiling / peak;
        for (int c = 0; c < _channels; ++c) {
            const double value = std::clamp(first[c] * _makeUpGain * _gain, -ceiling, ceiling);
            first[c] = static_cast<std::int16_t>(std::lround(value));
        }
    }
}

}  // namespace kit
