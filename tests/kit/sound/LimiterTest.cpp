/*
 * Feeds synthetic sine waves through the limiter and measures the level that comes out. The input
 * is lowered to a quarter and the limiter is built with a make-up gain of 4, so a mix below the
 * ceiling should return to its own level while a louder one is held down. The second test follows
 * the gain as it recovers after a loud stretch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "WavSamples.h"
#include "kit/sound/Limiter.h"

namespace {

using kit::Limiter;

constexpr int RATE = 44100;

// A stereo sine, both sides alike, of the amplitude (1 = full scale) as the mix hands it over: lowered by `gain`.
std::vector<std::int16_t> sine(double amplitude, double seconds, double gain) {
    std::vector<std::int16_t> samples;
    const int frames = static_cast<int>(seconds * RATE);
    for (int i = 0; i < frames; ++i) {
        // The amplitude times the gain must not exceed 1 or the value no longer fits 16 bits: 4.0
        // * 0.25 just reaches 32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::sin(i * 2 * M_PI * 440 / RATE) * amplitude * gain * 32767));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

TEST(Limiter, bringsAQuietMixBackToItsLevelUntouchedAndHoldsALoudOneUnderTheCeiling) {
    struct Case {
        const char* what;
        double amplitude;
        double maxLossDecibels;
    };
    const Case cases[] = {
        {"half scale: below the ceiling, only the make-up gain", 0.5, 0.05},
        {"full scale alone: its peaks held down", 1.0, 1.5},
        {"four sounds at full scale in phase", 4.0, 13.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto samples = sine(c.amplitude, 0.5, 0.25);
        Limiter limiter(RATE, 2, 4);
        limiter.process(samples.data(), samples.size());
        EXPECT_EQ(kittest::countFullScale(samples), 0);
        for (auto sample : samples) ASSERT_LE(std::abs(sample), std::lround(Limiter::CEILING * 32767));
        // A sine's RMS is its amplitude divided by the root of 2, so half scale gives 20 *
        // log10(0.5 / 1.414), about -9.03 dB. Four times full scale gives +9.03 dB, which no
        // 16-bit output can reach; with 13.5 dB of allowed loss it must still come out at -4.47 dB
        // or louder.
        const double expected = 20 * std::log10(c.amplitude / std::sqrt(2.0));
        EXPECT_LE(kittest::rmsDecibels(samples), expected + 0.05);
        EXPECT_GE(kittest::rmsDecibels(samples), expected - c.maxLossDecibels);
    }
}

TEST(Limiter, aQuietSoundAfterALoudOneIsBackToItsLevelAfterTheRelease) {
    auto samples = sine(4.0, 0.2, 0.25);
    const std::size_t loudEnd = samples.size();
    const auto quiet = sine(0.25, 1.0, 0.25);
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    Limiter limiter(RATE, 2, 4);
    limiter.process(samples.data(), samples.size());
    // Five release times on, the gain is within 1 % of none.
    const std::size_t settled = loudEnd + static_cast<std::size_t>(5 * Limiter::RELEASE_SECONDS * RATE) * 2;
    const double expected = 20 * std::log10(0.25 / std::sqrt(2.0));
    EXPECT_NEAR(kittest::rmsDecibels(samples, settled), expected, 0.1);
    // The stretch is 2 * 44100 / 50 = 1764 samples, or 882 stereo frames: the first 20 ms after
    // the loud part.
    EXPECT_LT(kittest::rmsDecibels(samples, loudEnd, loudEnd + 2 * RATE / 50), expected - 1) << "held down at first";
}

}  // namespace
