#pragma once
// A small synthesiser for the game's sounds: seeded noise, filters, envelopes, mallet tones and a reverb, on
// buffers of float samples at 44.1 kHz. Stateless functions plus the Noise source; callers own the buffers.

#include <cstdint>
#include <string>
#include <vector>

namespace pelk::sound {

inline constexpr int RATE = 44100;

using Buffer = std::vector<float>;

// Deterministic white noise in -1..1 (a 64-bit LCG, the same on every machine).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    float next();
    // Uniform in 0..1.
    double unit();

private:
    std::uint64_t _state;
};

int samples(double seconds);

// Biquad band-pass (constant peak gain) whose centre glides from `fromHz` to `toHz` over the buffer.
void bandPassSweep(Buffer& buffer, double fromHz, double toHz, double q);
void lowPass(Buffer& buffer, double hz);
void highPass(Buffer& buffer, double hz);

// Attack-decay envelope: linear rise over `attack` seconds, exponential fall with time constant `decay`.
void envelope(Buffer& buffer, double attack, double decay);

// A mallet note (marimba-like partials) of `seconds`, added into `out` at `start` samples, wrapping around the
// end of `out` when `wrap` is set (for seamless loops). `pan` -1..1 applies when `right` is given.
void addMallet(Buffer& out, Buffer* right, std::int64_t start, double hz, double seconds, double gain, double pan,
               bool wrap);

// Mixes `source` into `out` at `start` samples, scaled by `gain`.
void mixInto(Buffer& out, const Buffer& source, std::int64_t start, double gain);

// Scales so the loudest sample peaks at `peak`.
void normalise(Buffer& buffer, double peak);
void normalise(Buffer& left, Buffer& right, double peak);

// A plain feedback-delay reverb; with `wrap` the tail folds back over the start (the buffer is a loop).
void reverb(Buffer& buffer, double mix, double decaySeconds, bool wrap, unsigned seed);

// 16-bit PCM WAV, mono or (with `right`) stereo.
void writeWav(const std::string& path, const Buffer& left, const Buffer* right = nullptr);

}  // namespace pelk::sound
