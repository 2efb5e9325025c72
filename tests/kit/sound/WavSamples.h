#pragma once

// What the tests of a recorded mix read from its WAV file: the 16-bit samples, and their level.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kittest {

// The samples after the 44-byte header the mixer's recorder writes; none when the file is no such WAV.
inline std::vector<std::int16_t> readWavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return {};
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(bytes[44 + 2 * i] | (bytes[45 + 2 * i] << 8));
    }
    return samples;
}

// Samples at full scale either way: what a mix that clips writes.
inline int countFullScale(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                          std::size_t to = static_cast<std::size_t>(-1)) {
    int count = 0;
    for (std::size_t i = from; i < samples.size() && i < to; ++i) count += samples[i] >= 32767 || samples[i] <= -32768;
    return count;
}

// The level of a stretch, in dB below full scale.
inline double rmsDecibels(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                          std::size_t to = static_cast<std::size_t>(-1)) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = from; i < samples.size() && i < to; ++i, ++count) sum += double(samples[i]) * samples[i];
    return count == 0 || sum == 0 ? -200 : 10 * std::log10(sum / count / (32768.0 * 32768.0));
}

}  // namespace kittest
