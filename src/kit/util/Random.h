#pragma once

#include <cstdint>
#include <functional>

namespace kit {

// The plain uniform source in [0, 1). Tests replace it to make timing deterministic.
class Random {
public:
    using Source = std::function<double()>;

    static double uniform();
    // Returns the previous source; an empty source restores the default.
    static Source setSource(Source source);
};

// A seeded generator (xorshift64*): the same seed gives the same sequence on every machine.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint64_t seed);
    std::uint64_t nextBits();
    // Uniform in [0, 1).
    double nextDouble();
    // Uniform in [0, bound); 0 when bound is 0 or less.
    int nextInt(int bound);

private:
    std::uint64_t _state = 1;
};

}  // namespace kit
