/*
 * Measures how well the colours of each theme can be told apart, by normal eyes and under three
 * colour vision deficiencies. A colour runs through simulateVision and toLab, and two results meet
 * in ciede2000; the ColourVision tests check that chain on its own, and the ThemeColours tests
 * build on it. Those walk THEME_PALETTES, one for names, colour counts and prints, the other for
 * the distance between each two colours of a theme. The least distances are also printed, so a
 * passing run still shows how much room is left.
 */
#include "tools/art/ColourVision.h"
#include "tools/art/ThemePalette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <utility>
#include <string>

namespace pelk::art {
namespace {

constexpr Vision VISIONS[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};

double difference(std::uint32_t first, std::uint32_t second, Vision vision) {
    return ciede2000(toLab(simulateVision(first, vision)), toLab(simulateVision(second, vision)));
}

TEST(ColourVision, ciede2000MatchesPublishedPairs) {
    // Sharma, Wu and Dalal's test data, pairs 1, 7 and 17.
    EXPECT_NEAR(ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(ciede2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(ciede2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

TEST(ColourVision, dichromatsConfuseTheirConfusionPairsButKeepGreys) {
    // Red and green collapse for the red-green deficiencies; blue and green for tritanopia.
    EXPECT_LT(difference(0xCC3333, 0x7A7A1F, Vision::Deuteranopia), 12);
    EXPECT_GT(difference(0xCC3333, 0x7A7A1F, Vision::Normal), 30);
    for (Vision vision : VISIONS) {
        // The grey is simulated once, on one side, and then compared as normal eyes see it;
        // passing vision here would simulate the second colour twice.
        EXPECT_LE(difference(0x808080, simulateVision(0x808080, vision), Vision::Normal), 1.0)
            << visionName(vision);
    }
}

TEST(ThemeColours, everyAtlasHasItsColourCount) {
    const std::pair<const char*, int> expected[] = {{"theme1", 4},    {"theme2", 4},    {"theme3", 4},
                                                    {"theme4", 4},    {"theme5Col", 5}, {"themeConv", 5},
                                                    {"themePat1", 4}, {"themePat2", 4}, {"themePat3", 4},
                                                    {"themePat4", 4}};
    // The loop below indexes expected by the palettes' count, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(THEME_PALETTES.size(), std::size(expected));
    for (std::size_t i = 0; i < THEME_PALETTES.size(); ++i) {
        EXPECT_EQ(THEME_PALETTES[i].atlas, expected[i].first);
        EXPECT_EQ(THEME_PALETTES[i].colours, expected[i].second) << expected[i].first;
    }
    // Printed themes print every colour, so pattern as well as colour tells them apart.
    for (const ThemePalette& theme : THEME_PALETTES) {
        if (theme.atlas.substr(0, 8) == "themePat") {
            for (int k = 0; k < theme.colours; ++k) {
                EXPECT_NE(theme.prints[static_cast<std::size_t>(k)], Print::None) << theme.atlas << " colour " << k + 1;
                // Each print is held against the earlier ones only, so four colours give 1 + 2 + 3
                // = 6 comparisons.
                for (int other = 0; other < k; ++other) {
                    EXPECT_NE(theme.prints[static_cast<std::size_t>(k)], theme.prints[static_cast<std::size_t>(other)])
                        << theme.atlas;
                }
            }
        }
    }
}

TEST(ThemeColours, everyPairStaysApartUnderEveryVision) {
    for (const ThemePalette& theme : THEME_PALETTES) {
        std::string figures = std::string(theme.atlas) + ":";
        for (Vision vision : VISIONS) {
            // Starts above any real difference, so the first pair replaces it; four colours give 6
            // pairs, five give 10.
            double least = 1e9;
            for (int i = 0; i < theme.colours; ++i) {
                for (int j = i + 1; j < theme.colours; ++j) {
                    const double value = difference(theme.base[i], theme.base[j], vision);
                    least = std::min(least, value);
                    EXPECT_GE(value, MIN_COLOUR_DIFFERENCE)
                        << theme.atlas << " colours " << i + 1 << " and " << j + 1 << " under "
                        << visionName(vision);
                }
            }
            char text[64];
            std::snprintf(text, sizeof text, " %s %.1f", visionName(vision), least);
            figures += text;
        }
        std::printf("%s\n", figures.c_str());
    }
}

}  // namespace
}  // namespace pelk::art
