/*
 * Converts packed sRGB colours in two directions: through a 3x3 matrix to the colour a dichromat
 * would see, and to CIELAB, where ciede2000 measures how different two colours look. Both start
 * from linearOf, since the matrices and the XYZ conversion hold for linear light and not for
 * gamma-coded bytes. To judge a pair under some vision, simulate both colours, convert each with
 * toLab and compare the results. Nothing here keeps state.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace pelk::art {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1, applied in linear RGB.
constexpr Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
// As in the other two matrices, each row sums to about 1, so greys come out unchanged.
constexpr Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix TRITANOPIA{{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

constexpr double PI = 3.14159265358979323846;

double toLinear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The clamp is needed because the matrices have negative and above-one coefficients, so a mixed
// channel can leave 0..1; without it the byte packed in simulateVision could spill into its
// neighbours.
double toGamma(double channel) {
    channel = std::clamp(channel, 0.0, 1.0);
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

std::array<double, 3> linearOf(std::uint32_t rgb) {
    return {toLinear(((rgb >> 16) & 0xFF) / 255.0), toLinear(((rgb >> 8) & 0xFF) / 255.0),
            toLinear((rgb & 0xFF) / 255.0)};
}

double degrees(double radians) {
    return radians * 180 / PI;
}

double radians(double degreesValue) {
    return degreesValue * PI / 180;
}

}  // namespace

std::uint32_t simulateVision(std::uint32_t rgb, Vision vision) {
    const Matrix* matrix = nullptr;
    switch (vision) {
    case Vision::Normal:
        return rgb;
    case Vision::Protanopia:
        matrix = &PROTANOPIA;
        break;
    case Vision::Deuteranopia:
        matrix = &DEUTERANOPIA;
        break;
    case Vision::Tritanopia:
        matrix = &TRITANOPIA;
        break;
    }
    const auto linear = linearOf(rgb);
    std::uint32_t result = 0;
    // Rows run red, green, blue and each shift makes room for the next byte, so red ends up on
    // top. Pure red 0xFF0000 under protanopia gives linear 0.152, 0.115 and -0.004, which become
    // 0x6D5F00.
    for (int row = 0; row < 3; ++row) {
        double value = 0;
        for (int column = 0; column < 3; ++column) {
            value += (*matrix)[row][column] * linear[column];
        }
        result = (result << 8) | static_cast<std::uint32_t>(std::lround(toGamma(value) * 255));
    }
    return result;
}

Lab toLab(std::uint32_t rgb) {
    const auto [r, g, b] = linearOf(rgb);
    // sRGB to XYZ (D65), then to CIELAB with the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    // Y needs no division because the white's Y is 1. White therefore gives x, y and z of about 1,
    // and so L = 100 with a and b near 0.
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The straight piece replaces the cube root near black, where the root's slope grows without
    // limit. Both pieces give 24/116 at the threshold, so there is no jump.
    const auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The CIEDE2000 difference with all weighting factors at 1; equal colours give 0, and swapping the
// arguments does not change the result.
double ciede2000(const Lab& first, const Lab& second) {
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double meanC = (c1 + c2) / 2;
    const double meanC7 = std::pow(meanC, 7);
    // Stretches the a axis for colours near grey: g is 0.5 at zero chroma and falls towards 0 as
    // chroma grows.
    const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double cp1 = std::hypot(a1, first.b);
    const double cp2 = std::hypot(a2, second.b);
    // Hue in degrees from 0 up to 360. Grey has no hue and gets 0, which the mean hue below relies
    // on.
    const auto hueOf = [](double b, double a) {
        if (a == 0 && b == 0) {
            return 0.0;
        }
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hueOf(first.b, a1);
    const double hp2 = hueOf(second.b, a2);

    const double deltaL = second.l - first.l;
    const double deltaC = cp2 - cp1;
    double deltaH = 0;
    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20. If
    // either colour is grey the hue difference stays 0.
    if (cp1 * cp2 != 0) {
        deltaH = hp2 - hp1;
        if (deltaH > 180) {
            deltaH -= 360;
        } else if (deltaH < -180) {
            deltaH += 360;
        }
    }
    const double deltaBigH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(deltaH) / 2);

    const double meanL = (first.l + second.l) / 2;
    const double meanCp = (cp1 + cp2) / 2;
    // When one colour is grey its hue is 0, so this sum is simply the other colour's hue and must
    // not be halved.
    double meanH = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        // The mean must lie on the shorter arc: 350 and 10 sum to 360 and give 0, where a plain
        // average would give 180, the opposite hue.
        if (std::abs(hp1 - hp2) <= 180) {
            meanH = (hp1 + hp2) / 2;
        } else if (hp1 + hp2 < 360) {
            meanH = (hp1 + hp2 + 360) / 2;
        } else {
            meanH = (hp1 + hp2 - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
                     0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    const double deltaTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double meanCp7 = std::pow(meanCp, 7);
    const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanCp;
    const double sh = 1 + 0.015 * meanCp * t;
    // Couples chroma and hue differences in the blue region; deltaTheta peaks at 30 degrees for a
    // mean hue of 275 and fades quickly on both sides.
    const double rt = -std::sin(radians(2 * deltaTheta)) * rc;
    const double termL = deltaL / sl;
    const double termC = deltaC / sc;
    const double termH = deltaBigH / sh;
    return std::sqrt(termL * termL + termC * termC + termH * termH + rt * termC * termH);
}

const char* visionName(Vision vision) {
    switch (vision) {
    case Vision::Normal:
        return "normal";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

}  // namespace pelk::art
