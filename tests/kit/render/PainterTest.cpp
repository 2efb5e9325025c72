/*
 * Draws small scenes into render textures and checks which way up they land, how quads are
 * gathered into draw calls, and how painters hand over to one another. Pixels are read back with
 * row 0 at the top. Neighbouring quads join one draw call while texture and blend mode stay the
 * same, and the drawing order is kept, so a change in between ends the run. Statistics are reset
 * right before the draw they measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "GlFixture.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/RenderTexture.h"

namespace {

using kit::testing::isNear;

class PainterTest : public kit::testing::GlTest {};

// A 2 × 2 texture: red, green on top; blue, white below.
std::shared_ptr<kit::Texture> fourColours() {
    // Two calls give two separate textures with equal pixels, which the tests use to break up a
    // run.
    kit::Bitmap bitmap(2, 2);
    bitmap.setPixel(0, 0, 0xFFFF0000);
    bitmap.setPixel(1, 0, 0xFF00FF00);
    bitmap.setPixel(0, 1, 0xFF0000FF);
    bitmap.setPixel(1, 1, 0xFFFFFFFF);
    return kit::Texture::fromBitmap(bitmap);
}

TEST_F(PainterTest, aQuadLandsWithTheTopRowAtYZero) {
    auto canvas = kit::RenderTexture::create(8, 8);
    auto quad = std::make_shared<kit::Quad>(8, 2, 0xFF0000);
    canvas->draw(*quad);
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 3, 0), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 3, 1), 0xFFFF0000));
    // Row 2 is the first one below the quad. GL counts rows from the bottom, so a missing flip
    // would paint the last two rows instead.
    EXPECT_TRUE(isNear(pixel(pixels, 3, 2), 0));
}

TEST_F(PainterTest, anImageIsSampledTheRightWayUpAndARenderTextureToo) {
    auto canvas = kit::RenderTexture::create(2, 2);
    auto image = std::make_shared<kit::Image>(fourColours());
    // Unsmoothed, each pixel shows one texel and not a mix of its neighbours.
    image->setSmoothing(false);
    canvas->draw(*image);
    kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 0, 0), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 1, 0), 0xFF00FF00));
    EXPECT_TRUE(isNear(pixel(pixels, 0, 1), 0xFF0000FF));

    // The canvas drawn into a second one keeps its orientation.
    auto copy = kit::RenderTexture::create(2, 2);
    auto canvasImage = std::make_shared<kit::Image>(canvas);
    canvasImage->setSmoothing(false);
    copy->draw(*canvasImage);
    pixels = copy->readPixels();
    // A copy turned upside down would show blue here.
    EXPECT_TRUE(isNear(pixel(pixels, 0, 0), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 1, 1), 0xFFFFFFFF));
}

TEST_F(PainterTest, consecutiveQuadsOfOneTextureShareADrawCall) {
    auto texture = fourColours();
    auto other = fourColours();
    auto sprite = std::make_shared<kit::Sprite>();
    // Image 5 splits the row into images 0 to 4, image 5 and images 6 to 9, hence three draw
    // calls.
    for (int i = 0; i < 10; ++i) sprite->addChild(std::make_shared<kit::Image>(i == 5 ? other : texture));
    auto canvas = kit::RenderTexture::create(4, 4);
    painter->resetStatistics();
    canvas->draw(*sprite);
    EXPECT_EQ(painter->statistics().quads, 10);
    EXPECT_EQ(painter->statistics().drawCalls, 3);
}

TEST_F(PainterTest, runsOfOneTextureAndBlendModeAreOneDrawCallEach) {
    auto texture = fourColours();
    auto other = fourColours();
    struct Case {
        const char* name;
        std::vector<std::pair<int, kit::BlendMode>> children;  // texture (0 or 1) and blend mode
        int drawCalls;
    };
    const auto N = kit::BlendMode::NORMAL;
    const auto A = kit::BlendMode::ADD;
    // In the second case the runs are N, then A A, then N: the last one can't join the first
    // because the order must hold. In the last case the parent's mode resolves to normal, so both
    // images belong together.
    const Case cases[] = {
        {"one run", {{0, N}, {0, N}, {0, N}}, 1},
        {"a blend mode in between", {{0, N}, {0, A}, {0, A}, {0, N}}, 3},
        {"textures taking turns", {{0, N}, {1, N}, {0, N}, {1, N}}, 4},
        {"inherited mode is the parent's", {{0, kit::BlendMode::AUTO}, {0, N}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = std::make_shared<kit::Sprite>();
        for (const auto& [which, mode] : c.children) {
            auto image = std::make_shared<kit::Image>(which == 0 ? texture : other);
            image->setBlendMode(mode);
            sprite->addChild(image);
        }
        auto canvas = kit::RenderTexture::create(4, 4);
        painter->resetStatistics();
        canvas->draw(*sprite);
        EXPECT_EQ(painter->statistics().drawCalls, c.drawCalls);
    }
}

// A painter may remember which program, buffers and texture it bound last. Another painter changes
// those bindings and deletes its objects, so the first one must not rely on its memory afterwards.
TEST_F(PainterTest, aPainterDrawsRightlyAfterAnotherOneCameAndWent) {
    auto texture = fourColours();
    auto canvas = kit::RenderTexture::create(2, 2, false);
    kit::Image before(texture);
    canvas->draw(before);
    kit::Quad blue(2, 2, 0x0000FF);
    canvas->draw(blue);
    {
        // Its own program and buffers, deleted as it goes.
        kit::Painter other;
        kit::Image image(fourColours());
        canvas->draw(image);
        // The newest painter is the current one, and when it ends the earlier one takes its place
        // again.
        ASSERT_EQ(kit::Painter::current(), &other);
    }
    ASSERT_EQ(kit::Painter::current(), painter.get());
    // Uses the texture from before the inner painter, the one a stale memory would take for still
    // bound.
    kit::Image image(texture);
    image.setSmoothing(false);
    canvas->draw(image);
    // Reading the error also clears it, so this check reports it here and TearDown won't see it
    // again.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 0, 0), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 1, 1), 0xFFFFFFFF));
}

}  // namespace
