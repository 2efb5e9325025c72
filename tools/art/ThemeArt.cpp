#include "ThemeArt.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace pelk::art {
namespace {

constexpr double PI = 3.14159265358979323846;

double fract(double value) {
    return value - std::floor(value);
}

// Coverage, 0..1, of the region where `distance` < 0, anti-aliased over `pixel`.
double cover(double distance, double pixel) {
    return std::clamp(0.5 - distance / pixel, 0.0, 1.0);
}

// Share of the print tone at (u, v) in 0..1; `pixel` is one pixel in the same units.
double printShare(Print print, double u, double v, double pixel) {
    switch (print) {
    case Print::None:
        return 0;
    case Print::Dots: {
        const double period = 0.25;
        const double px = fract(u / period) - 0.5;
        const double py = fract(v / period) - 0.5;
        return cover((std::hypot(px, py) - 0.27) * period, pixel);
    }
    case Print::Stripes: {
        // Four stripes a side, so stripes run on unbroken into the next square.
        const double period = 0.25;
        const double d = std::abs(fract((u + v) / (2 * period)) - 0.5) - 0.25;
        return cover(d * 2 * period / std::sqrt(2.0), pixel);
    }
    case Print::Checks: {
        const double period = 0.25;
        const double across = cover((std::abs(fract(u / period) - 0.5) - 0.25) * period, pixel);
        const double down = cover((std::abs(fract(v / period) - 0.5) - 0.25) * period, pixel);
        return 0.45 * across + 0.45 * down;
    }
    case Print::Waves: {
        const double period = 0.25;
        const double wave = v / period + 0.22 * std::sin(2 * PI * u * 2);
        const double d = (std::abs(fract(wave) - 0.5) - 0.33) * period;
        return cover(-d, pixel * 1.3);
    }
    }
    return 0;
}

Rgba shade(Rgba colour, double factor) {
    const auto f = static_cast<float>(factor);
    return {colour.r * f, colour.g * f, colour.b * f, colour.a};
}

Rgba mix(const Rgba& first, const Rgba& second, double t) {
    const auto f = static_cast<float>(t);
    return {first.r + (second.r - first.r) * f, first.g + (second.g - first.g) * f,
            first.b + (second.b - first.b) * f, first.a + (second.a - first.a) * f};
}

struct Vec3 {
    double x, y, z;
};

double dot(const Vec3& p, const Vec3& q) {
    return p.x * q.x + p.y * q.y + p.z * q.z;
}

Vec3 normalised(const Vec3& p) {
    const double length = std::sqrt(dot(p, p));
    return {p.x / length, p.y / length, p.z / length};
}

// Light from the upper left, high above the table.
const Vec3 LIGHT = normalised({-0.35, -0.55, 1.0});

// Angle of the flap in frame `index`: 0 would lie on the cell below, pi lies on the cell itself. The first
// frame already stands a little off the paper (flat, it would look like nothing at all); after that the flap
// moves briskly and slows to land.
double flapAngle(int index, int count) {
    constexpr double START = 0.45;
    const double t = static_cast<double>(index) / (count - 1);
    const double eased = 0.6 * t + 0.4 * (1 - (1 - t) * (1 - t));
    return START + (PI - START) * eased;
}

}  // namespace

Raster paperSquare(int side, std::uint32_t colour, Print print, unsigned seed) {
    Raster square(side, side);
    const Rgba base = rgbaOf(colour);
    const double luminance = 0.2126 * base.r + 0.7152 * base.g + 0.0722 * base.b;
    const Rgba printTone = luminance > 0.5 ? mix(base, {0, 0, 0, 1}, 0.2) : mix(base, {1, 1, 1, 1}, 0.24);
    const double pixel = 1.0 / side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double u = (x + 0.5) * pixel;
            const double v = (y + 0.5) * pixel;
            Rgba paper = mix(base, printTone, printShare(print, u, v, pixel));
            // Soft light across the sheet and a faint fibre grain.
            double light = 1.045 - 0.09 * (0.55 * u + 0.45 * v);
            light += 0.022 * fractalNoise(u * 9, v * 9, seed, 3) + 0.008 * valueNoise(u * 40, v * 40, seed + 1);
            // Edges in cell pixels: a darker cut edge, lit along the top and left.
            const double scale = side / static_cast<double>(CELL);
            const double edge = std::min({x + 0.5, y + 0.5, side - x - 0.5, side - y - 0.5}) / scale;
            light *= 1 - 0.13 * std::exp(-edge / 0.9);
            const double lit = std::min(x + 0.5, y + 0.5) / scale;
            light += 0.07 * std::exp(-lit / 0.8);
            square.at(x, y) = shade(paper, light);
        }
    }
    return square;
}

Raster foldFrame(const Raster& square, double scale, int index, int count) {
    const int size = static_cast<int>(std::lround(FOLD_FRAME * scale));
    const double centre = size / 2.0;
    // The grid draws each still square one pixel larger than its cell, so the landed flap is too.
    const double half = (CELL + 1) / 2.0 * scale;
    const double length = (CELL + 1) * scale;
    const double hinge = centre + half;
    const double camera = 520 * scale;
    const double theta = flapAngle(index, count);
    const double sinT = std::sin(theta);
    const double cosT = std::cos(theta);
    const Vec3 normal{0, -sinT, cosT};

    constexpr int SUB = 4;
    Raster flap(size, size);
    Raster shadowMask(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum;
            float shadow = 0;
            for (int sy = 0; sy < SUB; ++sy) {
                for (int sx = 0; sx < SUB; ++sx) {
                    const double X = px + (sx + 0.5) / SUB;
                    const double Y = py + (sy + 0.5) / SUB;
                    // The shadow on the table: the flap pushed down along the light.
                    {
                        // Invert the shadow projection: table point (X, Y) came from flap distance r.
                        const double shiftPerHeight = -LIGHT.y / LIGHT.z;
                        const double denominator = cosT + sinT * shiftPerHeight;
                        if (std::abs(denominator) > 1e-6) {
                            const double r = (Y - hinge) / denominator;
                            const double x = X + LIGHT.x / LIGHT.z * r * sinT;
                            if (r >= 0 && r <= length && std::abs(x - centre) <= half) {
                                shadow += 1;
                            }
                        }
                    }
                    // The flap through a pinhole camera above the cell's centre.
                    const double denominator = cosT + (Y - centre) * sinT / camera;
                    if (std::abs(denominator) < 1e-9) {
                        continue;
                    }
                    const double r = (Y - hinge) / denominator;
                    if (r < 0 || r > length) {
                        continue;
                    }
                    const double z = r * sinT;
                    const double x = centre + (X - centre) * (camera - z) / camera;
                    if (std::abs(x - centre) > half) {
                        continue;
                    }
                    const Vec3 toCamera{centre - x, centre - (hinge + r * cosT), camera - z};
                    const bool front = dot(normal, toCamera) > 0;
                    const Vec3 faceNormal = front ? normal : Vec3{0, sinT, -cosT};
                    const double u = (x - (centre - half)) / length;
                    const double along = r / length;
                    Rgba paper = square.sample(u, front ? along : 1 - along);
                    const double lambert = std::max(0.0, dot(faceNormal, LIGHT)) / LIGHT.z;
                    // The back gets light through the sheet and off the table, so it never goes murky.
                    const double ambient = front ? 0.62 : 0.84;
                    double light = ambient + (1 - ambient) * std::min(lambert, 1.25);
                    // The crease darkens while the flap stands up.
                    light *= 1 - 0.18 * sinT * std::exp(-r / (5 * scale));
                    paper = shade(paper, light);
                    if (!front) {
                        // The back of the sheet is paler, most of all when it faces the light edge-on.
                        paper = mix(paper, {1, 1, 1, 1}, 0.26 * std::pow(sinT, 0.8));
                    }
                    sum = {sum.r + paper.r, sum.g + paper.g, sum.b + paper.b, sum.a + paper.a};
                }
            }
            constexpr float samples = SUB * SUB;
            flap.at(px, py) = {sum.r / samples, sum.g / samples, sum.b / samples, sum.a / samples};
            shadowMask.at(px, py).a = shadow / samples;
        }
    }

    // Soften the shadow more the higher the flap stands, and let it fade as it lifts.
    Raster result(size, size);
    const int radius = static_cast<int>(std::lround((1.5 + 7 * sinT) * scale));
    const float strength = static_cast<float>(0.42 * std::pow(sinT, 0.6) * (1 - 0.35 * sinT));
    std::vector<float> blurred(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            blurred[static_cast<std::size_t>(y) * size + x] = shadowMask.at(x, y).a;
        }
    }
    std::vector<float> temp(blurred.size());
    for (int pass = 0; pass < 3 && radius > 0; ++pass) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float total = 0;
                for (int k = -radius; k <= radius; ++k) {
                    total += blurred[static_cast<std::size_t>(y) * size + std::clamp(x + k, 0, size - 1)];
                }
                temp[static_cast<std::size_t>(y) * size + x] = total / (2 * radius + 1);
            }
        }
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float total = 0;
                for (int k = -radius; k <= radius; ++k) {
                    total += temp[static_cast<std::size_t>(std::clamp(y + k, 0, size - 1)) * size + x];
                }
                blurred[static_cast<std::size_t>(y) * size + x] = total / (2 * radius + 1);
            }
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Frame edges fade the shadow so it never ends in a hard line.
            const double edge = std::min({x + 0.5, y + 0.5, size - x - 0.5, size - y - 0.5}) / (6 * scale);
            const float a = blurred[static_cast<std::size_t>(y) * size + x] * strength *
                            static_cast<float>(std::min(1.0, edge));
            result.at(x, y) = {0.02f * a, 0.015f * a, 0.01f * a, a};
        }
    }
    result.drawOver(flap, 0, 0);
    return result;
}

}  // namespace pelk::art
