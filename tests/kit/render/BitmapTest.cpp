/*
 * Checks that Bitmap keeps its pixels through a PNG file and through copyRegion, and that bytes or
 * paths it can't read give an empty result and a log line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/render/Bitmap.h"
#include "kit/util/Log.h"

namespace {

using kit::Bitmap;

TEST(Bitmap, aPngRoundTripsThroughAFile) {
    Bitmap picture(3, 2);
    picture.setPixel(0, 0, 0xFFFF0000);
    // Green stands above alpha here, so the exact match shows that colours are not multiplied by
    // alpha on the way.
    picture.setPixel(2, 1, 0x8000FF00);
    const std::string path = ::testing::TempDir() + "bitmap_round_trip.png";
    ASSERT_TRUE(picture.savePng(path));
    auto loaded = Bitmap::load(path);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->pixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(loaded->pixelAt(2, 1), 0x8000FF00u);
    EXPECT_EQ(loaded->countDifferentPixels(picture, 0), 0);
}

TEST(Bitmap, undecodableBytesAreRefusedWithALoggedLine) {
    kit::LogCapture log;
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        // A PNG signature with nothing after it.
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
    };
    for (const auto& bytes : bad) EXPECT_FALSE(Bitmap::decode(bytes));
    EXPECT_FALSE(Bitmap::load("/nonexistent/picture.png"));
    // Three byte lists and one missing file, one line each.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(Bitmap, copyRegionMakesATransparentBitmapOfTheRegion) {
    Bitmap picture(4, 4);
    picture.setPixel(2, 2, 0xFF112233);
    // The region runs to x 5 and y 4, past the 4 × 4 source.
    const Bitmap copy = picture.copyRegion({2, 2, 4, 3});
    EXPECT_EQ(copy.width(), 4);
    EXPECT_EQ(copy.height(), 3);
    EXPECT_EQ(copy.pixelAt(0, 0), 0xFF112233u);
    // Outside the source stays clear.
    EXPECT_EQ(copy.pixelAt(3, 2), 0u);
}

}  // namespace
