/*
 * Steps a 64-bit counter by a fixed odd constant and scrambles a copy for output.
 */
#include "DesignRandom.h"

namespace pelk::tools {

std::uint64_t DesignRandom::next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace pelk::tools
