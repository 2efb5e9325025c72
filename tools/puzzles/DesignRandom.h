#pragma once

#include <cstdint>

namespace pelk::tools {

// A small fixed random source for the designs (SplitMix64), so that a design repeats on every machine.
class DesignRandom {
public:
    explicit DesignRandom(std::uint64_t seed) : _state(seed) {}
    std::uint64_t next();
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }

private:
    std::uint64_t _state;
};

}  // namespace pelk::tools
