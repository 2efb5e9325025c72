/*
 * Offers two separate sources of chance. Random asks the installed source, or else an engine
 * seeded once from the system; SeededRandom advances its own state and is untouched by setSource.
 */
#include "kit/util/Random.h"

#include <random>

namespace kit {

namespace {
Random::Source& currentSource() {
    static Random::Source source;
    return source;
}

double defaultUniform() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}
}  // namespace

double Random::uniform() {
    if (auto& source = currentSource()) return source();
    return defaultUniform();
}

Random::Source Random::setSource(Source source) {
    auto previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

void SeededRandom::setSeed(std::uint64_t seed) {
    // xorshift has one fixed point, zero; splitmix the seed so that 0 works too.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    _state = z ? z : 0x9E3779B97F4A7C15ULL;
}

std::uint64_t SeededRandom::nextBits() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1DULL;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result stays just below
// 1.
double SeededRandom::nextDouble() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }

int SeededRandom::nextInt(int bound) {
    // Returns without drawing, so the sequence does not advance. Otherwise a draw of 0.75 with
    // bound 6 gives 4.5, cut to 4.
    if (bound <= 0) return 0;
    return static_cast<int>(nextDouble() * bound);
}

}  // namespace kit
