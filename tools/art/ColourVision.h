#pragma once
// Colour science for the palette check: simulated colour-vision deficiencies and CIEDE2000. Used by the
// theme generator and by the test that guards the theme colours; owns nothing.

#include <array>
#include <cstdint>

namespace pelk::art {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;
};

// 0xRRGGBB as seen with the given vision, still 0xRRGGBB (full-severity dichromacy).
std::uint32_t simulateVision(std::uint32_t rgb, Vision vision);

Lab toLab(std::uint32_t rgb);

double ciede2000(const Lab& first, const Lab& second);

const char* visionName(Vision vision);

}  // namespace pelk::art
