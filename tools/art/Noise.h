#pragma once
// Seeded, hash-based noise for paper grain: the same coordinates and seed always give the same value, on any
// machine, so regenerated art is identical. Stateless.

namespace pelk::art {

// Smooth value noise in -1..1 with one feature per unit.
double valueNoise(double x, double y, unsigned seed);

// Sum of `octaves` layers of value noise, each twice as fine and half as strong; about -1..1.
double fractalNoise(double x, double y, unsigned seed, int octaves);

}  // namespace pelk::art
