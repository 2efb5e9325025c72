/*
 * Generates and shapes sound in float buffers, then stores it as WAV. Filters, envelope and reverb
 * rewrite a buffer in place, while notes and mixes are added on top of what it already holds.
 * Those sums may pass 1, and writeWav clips there, so levels should be normalised last before
 * writing. Filter state lives within a single call, so each call starts from silence.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace pelk::sound {
namespace {

constexpr double PI = 3.14159265358979323846;

// A second-order filter that keeps its coefficients apart from its history of two inputs and two
// outputs. The sweep can therefore retune it in mid-stream without resetting the signal. Until
// bandPass is called it passes samples through unchanged.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Dividing by a0 gives a gain of 1 at the centre, and a larger q narrows the band. At 11025 Hz
    // with q 1, alpha is 0.5, so b0 and a2 are 1/3 and a1 is 0. The centre must lie between 0 and
    // RATE / 2, or alpha turns negative and the filter unstable.
    void bandPass(double hz, double q) {
        const double w = 2 * PI * hz / RATE;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b1 = 0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }

    float run(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

// Adds one sample. In a buffer of 100, index 105 lands on 5 when wrapping and is dropped
// otherwise. The index must not be negative, and wrapping needs a buffer that is not empty.
void put(Buffer& out, std::int64_t index, float value, bool wrap) {
    const auto size = static_cast<std::int64_t>(out.size());
    if (wrap) {
        index %= size;
    } else if (index >= size) {
        return;
    }
    out[static_cast<std::size_t>(index)] += value;
}

}  // namespace

float Noise::next() {
    return static_cast<float>(unit() * 2 - 1);
}

double Noise::unit() {
    // Unsigned overflow is the generator's modulo 2^64. The top 53 bits are kept because they fit
    // a double exactly and the low bits of such a generator are the least random; the result stays
    // below 1.
    _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(_state >> 11) / static_cast<double>(1ULL << 53);
}

int samples(double seconds) {
    return static_cast<int>(std::lround(seconds * RATE));
}

void bandPassSweep(Buffer& buffer, double fromHz, double toHz, double q) {
    Biquad filter;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Retuning every 32 samples saves trigonometry, and index 0 sets the filter before its
        // first use. The glide is geometric, even in pitch: from 500 to 2000 Hz the midpoint is
        // 1000. Both frequencies must be positive.
        if (i % 32 == 0) {
            const double t = static_cast<double>(i) / buffer.size();
            filter.bandPass(fromHz * std::pow(toHz / fromHz, t), q);
        }
        buffer[i] = filter.run(buffer[i]);
    }
}

void lowPass(Buffer& buffer, double hz) {
    // The state moves by the fraction k towards each sample; at 900 Hz k is about 0.12.
    const double k = 1 - std::exp(-2 * PI * hz / RATE);
    double state = 0;
    for (float& sample : buffer) {
        state += k * (sample - state);
        sample = static_cast<float>(state);
    }
}

void highPass(Buffer& buffer, double hz) {
    const double k = 1 - std::exp(-2 * PI * hz / RATE);
    double state = 0;
    for (float& sample : buffer) {
        state += k * (sample - state);
        // What the low pass follows is subtracted, which leaves the faster changes.
        sample = static_cast<float>(sample - state);
    }
}

void envelope(Buffer& buffer, double attack, double decay) {
    // At least one sample, so that an attack of 0 does not divide by zero.
    const int rise = std::max(1, samples(attack));
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double gain = static_cast<int>(i) < rise ? static_cast<double>(i) / rise : std::exp(-(t - attack) / decay);
        // Fade the last 5 ms so no sound ends in a click.
        const double left = static_cast<double>(buffer.size() - i) / RATE;
        gain *= std::min(1.0, left / 0.005);
        buffer[i] = static_cast<float>(buffer[i] * gain);
    }
}

void addMallet(Buffer& out, Buffer* right, std::int64_t start, double hz, double seconds, double gain, double pan,
               bool wrap) {
    // Marimba bars ring at about 1, 3.9 and 9.2 times the fundamental; the upper partials die fast.
    const double partials[3][3] = {{1.0, 1.0, 0.35}, {3.93, 0.28, 0.08}, {9.2, 0.08, 0.03}};
    const int count = samples(seconds);
    // Equal-power panning: the squares of both gains add up to gain squared, so loudness holds as
    // pan moves. At pan 0 each side gets about 0.71 of the gain; mono takes all of it.
    const double leftGain = right != nullptr ? gain * std::sqrt(0.5 * (1 - pan)) : gain;
    const double rightGain = gain * std::sqrt(0.5 * (1 + pan));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double value = 0;
        for (const auto& partial : partials) {
            // The third column is a share of the note's length: a 2 s note has time constants of
            // 0.7, 0.16 and 0.06 s.
            const double decay = seconds * partial[2];
            value += partial[1] * std::sin(2 * PI * hz * partial[0] * t) * std::exp(-t / decay);
        }
        const double attack = std::min(1.0, t / 0.003);
        // The last 20 ms, 882 samples, fade out because the exponential has not reached zero when
        // the note is cut.
        const double tail = std::min(1.0, (count - i) / (0.02 * RATE));
        value *= attack * tail;
        put(out, start + i, static_cast<float>(value * leftGain), wrap);
        if (right != nullptr) {
            put(*right, start + i, static_cast<float>(value * rightGain), wrap);
        }
    }
}

// The target never grows: whatever runs past its end is dropped.
void mixInto(Buffer& out, const Buffer& source, std::int64_t start, double gain) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        put(out, start + static_cast<std::int64_t>(i), static_cast<float>(source[i] * gain), false);
    }
}

void normalise(Buffer& buffer, double peak) {
    float loudest = 0;
    for (float sample : buffer) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // Silence is left as it is, since there is no peak to divide by.
    if (loudest > 0) {
        for (float& sample : buffer) {
            sample = static_cast<float>(sample * peak / loudest);
        }
    }
}

void normalise(Buffer& left, Buffer& right, double peak) {
    float loudest = 0;
    for (float sample : left) {
        loudest = std::max(loudest, std::abs(sample));
    }
    for (float sample : right) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (loudest > 0) {
        for (float& sample : left) {
            sample = static_cast<float>(sample * peak / loudest);
        }
        for (float& sample : right) {
            sample = static_cast<float>(sample * peak / loudest);
        }
    }
}

// Without wrap the tail is cut at the buffer's end, so the caller must leave room for it. The seed
// alters the first comb's length by up to 6 samples, which lets two channels sound different.
void reverb(Buffer& buffer, double mix, double decaySeconds, bool wrap, unsigned seed) {
    // Four comb filters of prime-ish lengths; a looped buffer runs three times so the tail is steady.
    const int lengths[4] = {1601 + static_cast<int>(seed % 7), 1867, 2053, 2251};
    const std::size_t size = buffer.size();
    const int passes = wrap ? 3 : 1;
    Buffer wet(size, 0);
    for (int length : lengths) {
        // Chosen so that echoes fall to a thousandth, 60 dB, after decaySeconds: 1867 samples with
        // 1.2 s give about 0.78.
        const double feedback = std::pow(0.001, static_cast<double>(length) / RATE / decaySeconds);
        std::vector<double> line(static_cast<std::size_t>(length), 0);
        std::size_t position = 0;
        double damp = 0;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < size; ++i) {
                const double delayed = line[position];
                // A low pass inside the loop makes high frequencies die sooner than low ones.
                damp += 0.35 * (delayed - damp);
                line[position] = buffer[i] + damp * feedback;
                position = (position + 1) % line.size();
                // Earlier passes only fill the delay line, which carries over from pass to pass.
                if (pass == passes - 1) {
                    wet[i] += static_cast<float>(delayed / 4);
                }
            }
        }
    }
    // Two all-pass stages smear the combs' echoes into a smooth tail.
    for (const int length : {347, 113}) {
        constexpr double GAIN = 0.6;
        std::vector<double> line(static_cast<std::size_t>(length), 0);
        std::size_t position = 0;
        // A separate output, because the second pass must read the same wet signal again.
        Buffer diffused(size, 0);
        for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
            for (std::size_t i = 0; i < size; ++i) {
                const double delayed = line[position];
                const double input = wet[i] + GAIN * delayed;
                line[position] = input;
                position = (position + 1) % line.size();
                diffused[i] = static_cast<float>(delayed - GAIN * input);
            }
        }
        wet = diffused;
    }
    for (std::size_t i = 0; i < size; ++i) {
        buffer[i] = static_cast<float>(buffer[i] * (1 - mix) + wet[i] * mix);
    }
}

// Frames are counted from the left channel, so the right one must be at least as long. Throws if
// the file cannot be opened or closed.
void writeWav(const std::string& path, const Buffer& left, const Buffer* right) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    const std::uint16_t channels = right != nullptr ? 2 : 1;
    const auto frames = static_cast<std::uint32_t>(left.size());
    const std::uint32_t dataBytes = frames * channels * 2;
    // Bytes are split by hand because WAV is little-endian whatever the machine.
    const auto u32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, file);
    };
    const auto u16 = [&](std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, file);
    };
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(16);
    u16(1);
    u16(channels);
    u32(RATE);
    u32(RATE * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float value = c == 0 ? left[i] : (*right)[i];
            // Clamping comes before the conversion, as a value beyond 16 bits would wrap into a
            // loud click.
            const auto pcm = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
            u16(static_cast<std::uint16_t>(pcm));
        }
    }
    // Buffered data may reach the disk only here, so a full disk can first show up at closing.
    if (std::fclose(file) != 0) {
        throw std::runtime_error("cannot finish " + path);
    }
}

}  // namespace pelk::sound
