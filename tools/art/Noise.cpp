/*
 * Builds smooth noise from a hash: lattice gives each whole-number point a fixed value, valueNoise
 * blends the four points around a position, and fractalNoise adds finer layers. The hash constants
 * decide every value, so changing one changes all art drawn with it.
 */
#include "Noise.h"

#include <cmath>
#include <cstdint>

namespace pelk::art {
namespace {

// Negative coordinates wrap to large unsigned values, which is well defined. The top 53 bits fill
// a double exactly, giving -1 up to but not including 1.
double lattice(std::int64_t x, std::int64_t y, unsigned seed) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL ^ (seed * 0x165667B19E3779F9ULL);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
}

// Flat at 0 and 1, so no crease shows where cells meet.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

double valueNoise(double x, double y, unsigned seed) {
    // Floor, not truncation, keeps cells even below zero: -0.3 lies in cell -1 at fraction 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * tx;
    const double bottom =
        lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(double x, double y, unsigned seed, int octaves) {
    double sum = 0;
    double weight = 0.5;
    double scale = 1;
    for (int i = 0; i < octaves; ++i) {
        // A separate seed per layer stops them sharing lattice values, which would all coincide at
        // the origin.
        sum += weight * valueNoise(x * scale, y * scale, seed + static_cast<unsigned>(i) * 7919U);
        weight *= 0.5;
        scale *= 2;
    }
    // The weights sum to just under 1, so doubling lets one octave keep valueNoise's range, while
    // three can reach 1.75 at the extreme.
    return sum * 2;
}

}  // namespace pelk::art
