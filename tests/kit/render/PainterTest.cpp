#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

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
    EXPECT_TRUE(isNear(pixel(pixels, 3, 2), 0));
}

TEST_F(PainterTest, anImageIsSampledTheRightWayUpAndARenderTextureToo) {
    auto canvas = kit::RenderTexture::create(2, 2);
    auto image = std::make_shared<kit::Image>(fourColours());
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
    EXPECT_TRUE(isNear(pixel(pixels, 0, 0), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 1, 1), 0xFFFFFFFF));
}

TEST_F(PainterTest, consecutiveQuadsOfOneTextureShareADrawCall) {
    auto texture = fourColours();
    auto other = fourColours();
    auto sprite = std::make_shared<kit::Sprite>();
    for (int i = 0; i < 10; ++i) sprite->addChild(std::make_shared<kit::Image>(i == 5 ? other : texture));
    auto canvas = kit::RenderTexture::create(4, 4);
    painter->resetStatistics();
    canvas->draw(*sprite);
    EXPECT_EQ(painter->statistics().quads, 10);
    EXPECT_EQ(painter->statistics().drawCalls, 3);
}

}  // namespace
