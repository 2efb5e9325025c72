/*
 * Draws the loading indicator with textures from the embedded preload atlas and checks its
 * placement, its ratio and its pixels. Each test builds its own bar from the atlas that SetUp
 * decodes. The ratio is both written directly and moved by a tween on the shared Juggler, so that
 * juggler is emptied after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/embedded/EmbeddedFiles.h"
#include "game/utils/ProgressBar.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Matrix.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"

namespace {

class ProgressBarTest : public kit::testing::GlTest {
protected:
    // The base set-up comes first because the texture made from the bitmap needs the GL context. A
    // failed assertion here keeps the test body from running, so the bodies can use the atlas
    // unchecked.
    void SetUp() override {
        GlTest::SetUp();
        const auto bytes = pelk::embedded::file("preload.png");
        auto bitmap = kit::Bitmap::decode({bytes.begin(), bytes.end()});
        ASSERT_TRUE(bitmap);
        atlas = kit::TextureAtlas::fromXml(kit::Texture::fromBitmap(*bitmap), pelk::embedded::text("preload.xml"));
        ASSERT_TRUE(atlas);
    }
    // The juggler outlives the test. Purging it before the base tear-down drops leftover tweens
    // while the GL set-up still stands.
    void TearDown() override {
        kit::Juggler::instance().purge();
        GlTest::TearDown();
    }

    std::shared_ptr<kit::TextureAtlas> atlas;
};

TEST_F(ProgressBarTest, holdsTheCircleItsGrowingCopyAndTheTextEachCentredOnTheOrigin) {
    pelk::ProgressBar bar(atlas);
    ASSERT_EQ(bar.numChildren(), 3);
    // The list follows child order: fixed circle, growing copy, text. Textures are compared as
    // pointers, so two lookups of one name must give the same object.
    const std::vector<std::shared_ptr<kit::Texture>> textures = {
        atlas->getTexture("loadingCircle"), atlas->getTexture("loadingCircle"), atlas->getTexture("loadingText")};
    for (int i = 0; i < 3; ++i) {
        auto image = std::dynamic_pointer_cast<kit::Image>(bar.getChildAt(i));
        ASSERT_TRUE(image) << i;
        EXPECT_EQ(image->texture(), textures[i]) << i;
        EXPECT_DOUBLE_EQ(image->pivotX(), image->texture()->width() / 2) << i;
        EXPECT_DOUBLE_EQ(image->pivotY(), image->texture()->height() / 2) << i;
        EXPECT_DOUBLE_EQ(image->x(), 0) << i;
    }
    EXPECT_DOUBLE_EQ(bar.ratio(), 0);
    EXPECT_DOUBLE_EQ(bar.getChildAt(1)->scaleY(), 0);
}

TEST_F(ProgressBarTest, ratioIsClampedIntoZeroToOneAndScalesTheCopyBothWays) {
    pelk::ProgressBar bar(atlas);
    const struct {
        double written;
        // NaN fails ordinary comparisons, so it needs a case of its own and must read as 0. The
        // last case, 1, shows that the bar still takes values after it.
        double read;
    } cases[] = {{0.3, 0.3}, {1.7, 1}, {-0.5, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        bar.setRatio(c.written);
        EXPECT_DOUBLE_EQ(bar.ratio(), c.read);
        EXPECT_DOUBLE_EQ(bar.getChildAt(1)->scaleX(), c.read);
        EXPECT_DOUBLE_EQ(bar.getChildAt(1)->scaleY(), c.read);
    }
}

TEST_F(ProgressBarTest, aTweenOfTheRatioGrowsTheCircleOnScreen) {
    auto bar = std::make_shared<pelk::ProgressBar>(atlas);
    bar->setPosition(64, 64);
    // The tween aims past the limit. Halfway through its duration of 1 the ratio is 0.75, and at
    // the end 1.5 is cut to 1.
    kit::Juggler::instance().tween(bar, 1, {{"ratio", 1.5}});
    auto canvas = kit::RenderTexture::create(128, 128, true, 1);
    // The canvas is cleared for each reading because translucent layers would otherwise add up.
    // The shift by 24 leaves the pixel's alpha byte.
    auto circleAlpha = [&] {
        canvas->clear();
        canvas->draw(*bar);
        // Inside the circle, below the text.
        return canvas->readPixels().pixelAt(64, 94) >> 24;
    };
    const auto empty = circleAlpha();
    kit::Juggler::instance().advanceTime(0.5);
    EXPECT_DOUBLE_EQ(bar->ratio(), 0.75);
    kit::Juggler::instance().advanceTime(0.5);
    EXPECT_DOUBLE_EQ(bar->ratio(), 1);
    // The translucent copy over the fixed circle makes it more opaque.
    EXPECT_GT(circleAlpha(), empty);
}

}  // namespace
