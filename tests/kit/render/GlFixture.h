#pragma once

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>

#include "kit/render/Bitmap.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"

namespace kit::testing {

// A surfaceless GL context and a painter for each test; draw into render textures and read their pixels.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent()) << "no GL context";
        painter = std::make_unique<kit::Painter>();
    }
    void TearDown() override {
        // Every GL call of the test was well-formed.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        painter.reset();
    }

    // Premultiplied 0xAARRGGBB of a pixel, so a half-transparent red reads 0x80800000.
    static std::uint32_t pixel(const kit::Bitmap& bitmap, int x, int y) { return bitmap.pixelAt(x, y); }

    std::unique_ptr<kit::Painter> painter;
};

// Each channel within the tolerance.
inline ::testing::AssertionResult isNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << std::hex << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kit::testing
