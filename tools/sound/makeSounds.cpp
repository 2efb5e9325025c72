// Writes every sound effect and the menu music loop as WAV files for encoding: make_sounds <folder>.
// Paper sounds are shaped noise; the music is mallet tones over a slow progression, one seamless loop.

#include "Synth.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

using namespace pelk::sound;

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A sweep of paper through the air: band-passed noise gliding from `fromHz` to `toHz`.
Buffer swish(double seconds, double fromHz, double toHz, double attack, double decay, unsigned seed) {
    Noise noise(seed);
    Buffer buffer(static_cast<std::size_t>(samples(seconds)));
    for (float& sample : buffer) {
        sample = noise.next();
    }
    bandPassSweep(buffer, fromHz, toHz, 0.9);
    envelope(buffer, attack, decay);
    return buffer;
}

// A crisp contact of paper on paper: a bright click over a short low knock.
Buffer tap(double seconds, double brightHz, double knockHz, unsigned seed) {
    Buffer buffer = swish(seconds, brightHz, brightHz * 0.7, 0.001, seconds * 0.18, seed);
    Buffer knock(buffer.size(), 0);
    for (std::size_t i = 0; i < knock.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        knock[i] = static_cast<float>(0.55 * std::sin(2 * 3.14159265358979 * knockHz * t) * std::exp(-t / 0.018));
    }
    mixInto(buffer, knock, 0, 1);
    return buffer;
}

// A crease: a few dry crackles close together.
Buffer crinkle(double seconds, int crackles, unsigned seed) {
    Noise noise(seed);
    Buffer buffer(static_cast<std::size_t>(samples(seconds)), 0);
    for (int i = 0; i < crackles; ++i) {
        const double at = seconds * 0.6 * noise.unit();
        Buffer crack = swish(0.03 + 0.02 * noise.unit(), 2500 + 3000 * noise.unit(), 1800 + 1500 * noise.unit(),
                             0.0008, 0.006 + 0.006 * noise.unit(), seed * 31 + static_cast<unsigned>(i));
        mixInto(buffer, crack, samples(at), 0.5 + 0.5 * noise.unit());
    }
    Buffer body = swish(seconds, 900, 2200, 0.01, seconds * 0.3, seed + 99);
    mixInto(buffer, body, 0, 0.35);
    return buffer;
}

Buffer chime(const std::initializer_list<std::pair<double, int>>& notes, double ring, unsigned seed) {
    double end = 0;
    for (const auto& [at, note] : notes) {
        end = std::max(end, at + ring);
    }
    Buffer buffer(static_cast<std::size_t>(samples(end + 0.3)), 0);
    for (const auto& [at, note] : notes) {
        addMallet(buffer, nullptr, samples(at), midiHz(note), ring, 0.5, 0, false);
    }
    Buffer air = swish(0.25, 3000, 6000, 0.005, 0.08, seed);
    mixInto(buffer, air, 0, 0.12);
    reverb(buffer, 0.3, 1.2, false, seed);
    return buffer;
}

// Folds play these at volumes down to 0.03, so paper sounds are driven into a soft limit: louder on
// average for the same peak.
void write(const std::string& folder, const std::string& name, Buffer buffer, double peak = 0.89,
           double drive = 2.2) {
    highPass(buffer, 60);
    normalise(buffer, 1);
    if (drive > 0) {
        for (float& sample : buffer) {
            sample = static_cast<float>(std::tanh(drive * sample) / std::tanh(drive));
        }
    }
    normalise(buffer, peak);
    writeWav(folder + "/" + name + ".wav", buffer);
}

void effects(const std::string& folder) {
    for (int i = 1; i <= 4; ++i) {
        write(folder, "fold_start_" + std::to_string(i),
              swish(0.16 + 0.02 * i, 700 + 150 * i, 2600 + 300 * i, 0.012, 0.05, 10U + i));
    }
    for (int i = 1; i <= 8; ++i) {
        write(folder, "fold_next_" + std::to_string(i), tap(0.09 + 0.006 * i, 3200 + 260 * i, 140 + 14 * i, 20U + i));
    }
    for (int i = 1; i <= 4; ++i) {
        write(folder, "fold_corner" + std::to_string(i), crinkle(0.16 + 0.02 * i, 3 + i % 3, 40U + i));
    }
    Buffer edge = swish(0.42, 500, 2400, 0.03, 0.16, 50);
    mixInto(edge, crinkle(0.2, 4, 51), samples(0.24), 0.7);
    write(folder, "fold_edge1", edge);
    Buffer sticker = swish(0.55, 1500, 4200, 0.15, 0.2, 60);
    mixInto(sticker, crinkle(0.4, 6, 61), samples(0.1), 0.5);
    write(folder, "fold_sticker", sticker);
    write(folder, "PELK_Reward_Perfect", chime({{0, 72}, {0.11, 76}, {0.22, 79}, {0.33, 84}, {0.5, 88}}, 1.1, 70),
          0.89, 1.0);
    write(folder, "PELK_Reward_OK", chime({{0, 67}, {0.16, 72}}, 1.0, 71), 0.89, 1.0);
    write(folder, "PELK_Reward_Fail", chime({{0, 63}, {0.22, 60}}, 0.9, 72), 0.75, 1.0);
    Buffer pickup = swish(0.36, 400, 2800, 0.06, 0.11, 80);
    mixInto(pickup, tap(0.08, 3000, 160, 81), 0, 0.4);
    write(folder, "paper_pickup", pickup);
    Buffer landing = tap(0.3, 1800, 110, 90);
    mixInto(landing, swish(0.3, 2400, 700, 0.002, 0.06, 91), 0, 0.6);
    write(folder, "paper_landing", landing);
}

struct Note {
    int eighth;  // position in the bar, in eighth notes
    int note;    // MIDI note; 0 ends the bar's list
};

using Phrase = std::array<std::array<Note, 4>, 4>;

constexpr Phrase PHRASE_A{{{{{0, 67}, {2, 72}, {4, 71}, {6, 67}}},
                           {{{0, 69}, {3, 64}, {5, 67}, {0, 0}}},
                           {{{0, 65}, {2, 69}, {4, 72}, {6, 76}}},
                           {{{0, 74}, {4, 71}, {0, 0}, {0, 0}}}}};
constexpr Phrase PHRASE_B{{{{{0, 76}, {2, 74}, {4, 72}, {6, 71}}},
                           {{{0, 72}, {2, 69}, {6, 64}, {0, 0}}},
                           {{{0, 65}, {3, 69}, {5, 72}, {0, 0}}},
                           {{{0, 71}, {2, 67}, {4, 74}, {0, 0}}}}};

// 72 s: 24 bars of 3 s (80 beats a minute, four to a bar) over a four-chord round, so the end leads back into
// the start; every note rings over the loop point into the beginning.
void music(const std::string& folder) {
    constexpr double BAR = 3.0;
    constexpr int BARS = 24;
    const std::size_t length = static_cast<std::size_t>(samples(BAR * BARS));
    Buffer left(length, 0);
    Buffer right(length, 0);
    // Cmaj7, Am7, Fmaj7, G6 as MIDI notes, lowest first.
    const int chords[4][4] = {{48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 52, 59}};
    Noise choice(2024);
    const double beat = BAR / 4;
    for (int bar = 0; bar < BARS; ++bar) {
        const int* chord = chords[bar % 4];
        const std::int64_t barStart = samples(bar * BAR);
        addMallet(left, &right, barStart, midiHz(chord[0] - 12), 2.8, 0.35, 0, true);
        for (int i = 1; i < 4; ++i) {
            addMallet(left, &right, barStart + samples(0.06 * i), midiHz(chord[i]), 2.4, 0.16, -0.5 + 0.33 * i, true);
        }
        // The melody: two four-bar phrases, played plainly, then again softer with notes left out; the first
        // and last rounds are chords alone, so the loop point falls between two quiet rounds.
        const int round = bar / 4;
        if (round >= 1 && round <= 4) {
            const Phrase& phrase = (round % 2 == 1) ? PHRASE_A : PHRASE_B;
            const bool echo = round >= 3;
            for (const Note& note : phrase[bar % 4]) {
                if (note.note == 0 || (echo && choice.unit() < 0.3)) {
                    continue;
                }
                addMallet(left, &right, barStart + samples(note.eighth * beat / 2), midiHz(note.note + (echo ? 12 : 0)),
                          1.5, echo ? 0.08 : 0.13, echo ? 0.35 : -0.2, true);
            }
        } else {
            for (int step = 0; step < 4; ++step) {
                addMallet(left, &right, barStart + samples(step * beat + beat / 2), midiHz(chord[3] + 12), 1.0,
                          0.05, step % 2 == 0 ? 0.4 : -0.4, true);
            }
        }
    }
    // A breath of paper noise under it all, looped.
    Noise breath(77);
    Buffer air(length);
    for (float& sample : air) {
        sample = breath.next();
    }
    lowPass(air, 900);
    lowPass(air, 900);
    for (std::size_t i = 0; i < length; ++i) {
        const double swell = 0.5 + 0.5 * std::sin(2 * 3.14159265358979 * static_cast<double>(i) / length * 12);
        left[i] += static_cast<float>(air[i] * 0.05 * swell);
        right[i] += static_cast<float>(air[(i + length / 2) % length] * 0.05 * swell);
    }
    reverb(left, 0.35, 2.5, true, 1);
    reverb(right, 0.35, 2.5, true, 2);
    normalise(left, right, 0.7);
    writeWav(folder + "/menuMusic.wav", left, &right);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <folder>\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        effects(argv[1]);
        music(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sounds: %s\n", error.what());
        return 1;
    }
    return 0;
}
