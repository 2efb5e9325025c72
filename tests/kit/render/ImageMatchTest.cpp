/*
 * Checks the tolerant picture comparison: reduce shrinks a picture to block means, and compare
 * counts the pixels that differ too much and holds that count against an allowed share. Shrinking
 * first evens out grain, while a moved or recoloured element still changes whole blocks. The
 * synthetic screens come from screen().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "kit/render/Bitmap.h"
#include "kit/render/ImageMatch.h"

namespace {

using kit::Bitmap;
using kit::ImageMatch;

TEST(ImageMatch, reduceTakesTheMeanOfEachBlockAndDropsWhatIsLeftOver) {
    // A 4 × 4 checker of opaque white and clear black over 9 × 5 pixels: two whole blocks, one column and row over.
    Bitmap full(9, 5);
    // Each 4 × 4 block holds 8 white and 8 clear pixels, so a channel's mean is 8 * 255 / 16 =
    // 127.5, cut down to 0x7F.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) full.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0x00000000);
    }
    // Lies in the leftover ninth column, so it must not tint a block.
    full.setPixel(8, 0, 0xFFFF0000);
    const Bitmap small = ImageMatch::reduce(full, 4);
    ASSERT_EQ(small.width(), 2);
    ASSERT_EQ(small.height(), 1);
    EXPECT_EQ(small.pixelAt(0, 0), 0x7F7F7F7Fu);
    EXPECT_EQ(small.pixelAt(1, 0), 0x7F7F7F7Fu);
    EXPECT_EQ(ImageMatch::reduce(full, 1).countDifferentPixels(full, 0), 0);
}

// A 64 × 64 grey screen with a red 16 × 16 button, drawn with grain, against the reference of the plain one.
Bitmap screen(int buttonX, std::uint32_t buttonColour, int grain, unsigned seed) {
    // A fixed seed repeats the same grain on each run, and a grain of 0 adds nothing.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-grain, grain);
    Bitmap picture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool isButton = x >= buttonX && x < buttonX + 16 && y >= 24 && y < 40;
            const std::uint32_t colour = isButton ? buttonColour : 0xFF808080;
            std::uint32_t argb = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                // Clamped because grain on a bright or dark channel could leave 0..255 and spill
                // into its neighbour.
                const int channel = std::clamp(static_cast<int>((colour >> shift) & 0xFF) + noise(random), 0, 255);
                argb |= static_cast<std::uint32_t>(channel) << shift;
            }
            picture.setPixel(x, y, argb);
        }
    }
    return picture;
}

TEST(ImageMatch, grainPassesWhileAMovedRecolouredOrMissingElementFails) {
    // Reduced by 4 the screen has 16 × 16 = 256 pixels, and 2 % of them is 5.12, so 5 may differ.
    // The button covers 4 × 4 reduced pixels; moving it by 8 uncovers two columns and covers two
    // others, 16 changed pixels in all.
    const ImageMatch match(16, 0.02);
    const Bitmap reference = ImageMatch::reduce(screen(24, 0xFFC03020, 0, 1), 4);
    struct Case {
        const char* what;
        Bitmap picture;
        bool matches;
    };
    const Case cases[] = {
        {"the same", screen(24, 0xFFC03020, 0, 1), true},
        {"grain of 24 either way", screen(24, 0xFFC03020, 24, 2), true},
        {"a slightly different red", screen(24, 0xFFC83828, 4, 3), true},
        {"moved 8 pixels", screen(32, 0xFFC03020, 0, 1), false},
        {"blue", screen(24, 0xFF2030C0, 0, 1), false},
        {"gone", screen(100, 0xFFC03020, 0, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageMatch::Result result = match.compare(ImageMatch::reduce(c.picture, 4), reference);
        EXPECT_EQ(result.matches(), c.matches) << result.changed << " changed of " << result.allowed << " allowed";
        EXPECT_EQ(result.allowed, 5);
    }
}

TEST(ImageMatch, aPictureOfAnotherSizeNeverMatches) {
    const Bitmap reference(16, 16);
    // A tolerance of 255 and a share of 1 excuse whatever the pixels hold, which leaves the size
    // as the one reason to fail.
    const ImageMatch::Result result = ImageMatch(255, 1).compare(Bitmap(16, 17), reference);
    EXPECT_FALSE(result.isSameSize);
    EXPECT_FALSE(result.matches());
    EXPECT_TRUE(ImageMatch(255, 1).compare(Bitmap(16, 16), reference).matches());
}

}  // namespace
