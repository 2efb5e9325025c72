/*
 * Compares a CachedSprite, which draws its children into a picture and then shows that picture,
 * with a plain Sprite holding the same children. The fixture fills both alike, and each test
 * changes both alike, so their two canvases must agree within a small tolerance. The counter
 * cacheDraws tells when the picture was made again, and the painter's statistics tell what a draw
 * cost. A correct picture alone is not enough: the tests also pin down how often it is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/TextField.h"
#include "kit/text/TextFonts.h"

namespace {

using kit::testing::isNear;

// Each call makes a new texture, even for a colour used before, which keeps two images from
// falling into one draw call.
std::shared_ptr<kit::Texture> plain(std::uint32_t argb, int width = 8, int height = 8) {
    kit::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, argb);
    }
    return kit::Texture::fromBitmap(bitmap);
}

// The same children, once in a cached sprite and once in a plain one, each drawn into a canvas of its own.
class CachedSpriteTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        // Comes first because the canvases need the GL context and painter it sets up.
        GlTest::SetUp();
        cachedCanvas = kit::RenderTexture::create(40, 40);
        plainCanvas = kit::RenderTexture::create(40, 40);
        // The cast gives both pointers one type, which the braced list needs.
        for (auto* sprite : {static_cast<kit::Sprite*>(cached.get()), plainSprite.get()}) {
            sprite->addChild(image(0x80FF0000, 4, 4));
            sprite->addChild(image(0xFF00FF00, 20, 6));
            sprite->addChild(image(0xFF0000FF, 10, 18));
            auto quad = std::make_shared<kit::Quad>(6, 6, 0xFFFF00);
            quad->setPosition(24, 24);
            // This quad and the red image are see-through, so the comparison covers alpha as well
            // as colour.
            quad->setAlpha(0.5);
            sprite->addChild(quad);
        }
    }
    // Each image of its own texture, so a plain sprite needs a draw call for each.
    static std::shared_ptr<kit::Image> image(std::uint32_t argb, double x, double y) {
        auto picture = std::make_shared<kit::Image>(plain(argb));
        picture->setPosition(x, y);
        return picture;
    }
    kit::Bitmap drawCached() {
        // Without the clear, see-through children could add up over earlier drawings and the two
        // canvases would drift apart.
        cachedCanvas->clear();
        cachedCanvas->draw(*cached);
        return cachedCanvas->readPixels();
    }
    kit::Bitmap drawPlain() {
        plainCanvas->clear();
        plainCanvas->draw(*plainSprite);
        return plainCanvas->readPixels();
    }
    // Counts whatever the function draws, the making of the cached picture included, so a test
    // that wants the cost of a finished picture must draw once beforehand.
    int drawCallsOf(const std::function<void()>& draw) {
        painter->resetStatistics();
        draw();
        return painter->statistics().drawCalls;
    }
    // Applies the change to the same child of both sprites.
    void change(int child, const std::function<void(kit::DisplayObject&)>& edit) {
        // The edit runs twice, once for each sprite, so it must set fixed values. The index means
        // the same child in both as long as children are added and removed in step.
        edit(*cached->getChildAt(child));
        edit(*plainSprite->getChildAt(child));
    }

    std::shared_ptr<kit::CachedSprite> cached = std::make_shared<kit::CachedSprite>();
    std::shared_ptr<kit::Sprite> plainSprite = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::RenderTexture> cachedCanvas;
    std::shared_ptr<kit::RenderTexture> plainCanvas;
};

TEST_F(CachedSpriteTest, drawsWhatItsChildrenDrawInOneCallOnceThePictureIsMade) {
    // Three images with a texture each, and the quad without one.
    EXPECT_EQ(drawCallsOf([&] { drawPlain(); }), 4);
    const kit::Bitmap expected = drawPlain();
    // This first draw makes the picture; the count further down then sees just the finished one.
    // The tolerance of 2 leaves room for rounding on the detour through a texture.
    EXPECT_EQ(drawCached().countDifferentPixels(expected, 2), 0);
    EXPECT_EQ(cached->cacheDraws(), 1);
    EXPECT_EQ(drawCallsOf([&] { drawCached(); }), 1);
    EXPECT_EQ(cached->cacheDraws(), 1);
    // Moving the sprite itself moves the picture as it is.
    cached->setX(3);
    EXPECT_TRUE(isNear(pixel(drawCached(), 24 + 3, 6), 0xFF00FF00));
    EXPECT_EQ(cached->cacheDraws(), 1);
}

TEST_F(CachedSpriteTest, anyChangeToWhatTheChildrenShowDrawsThePictureAgain) {
    kit::TextFonts::instance().registerTrueType("Comfortaa", std::string(PELK_SOURCE_DIR) + "/assets/fonts/Comfortaa-Bold.ttf");
    for (auto* sprite : {static_cast<kit::Sprite*>(cached.get()), plainSprite.get()}) {
        // The text sits one level deeper, as child 0 of child 4, so its change has to reach the
        // cache through a sprite in between.
        auto holder = std::make_shared<kit::Sprite>();
        holder->addChild(std::make_shared<kit::TextField>(30, 12, "ab", "Comfortaa", 10, 0xFFFFFF));
        sprite->addChild(holder);
    }
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up in this order. The removal stands last because it shifts the indices of
    // the children after it.
    const std::vector<Change> changes = {
        {"moved", [&] { change(0, [](kit::DisplayObject& o) { o.setX(12); }); }},
        {"faded", [&] { change(1, [](kit::DisplayObject& o) { o.setAlpha(0.3); }); }},
        {"hidden", [&] { change(2, [](kit::DisplayObject& o) { o.setVisible(false); }); }},
        {"recoloured", [&] { change(3, [](kit::DisplayObject& o) { static_cast<kit::Quad&>(o).setColour(0x00FFFF); }); }},
        {"retextured",
         [&] {
             // Made once outside the edit, so both images share the texture.
             auto texture = plain(0xFFFFFFFF);
             change(0, [&](kit::DisplayObject& o) { static_cast<kit::Image&>(o).setTexture(texture); });
         }},
        {"given another text",
         [&] {
             change(4, [](kit::DisplayObject& o) {
                 auto& holder = static_cast<kit::Sprite&>(o);
                 static_cast<kit::TextField&>(*holder.getChildAt(0)).setText("cd");
             });
         }},
        {"given a child",
         [&] {
             cached->addChild(image(0xFFFFFFFF, 30, 0));
             plainSprite->addChild(image(0xFFFFFFFF, 30, 0));
         }},
        {"robbed of a child",
         [&] {
             cached->removeChildAt(0);
             plainSprite->removeChildAt(0);
         }},
    };
    // Makes the picture first, so the count taken in the loop leaves out the initial drawing.
    drawCached();
    for (const auto& each : changes) {
        SCOPED_TRACE(each.what);
        const int before = cached->cacheDraws();
        each.apply();
        EXPECT_EQ(drawCached().countDifferentPixels(drawPlain(), 2), 0);
        // Exactly one more: none would mean a stale picture, two a wasted drawing.
        EXPECT_EQ(cached->cacheDraws(), before + 1);
    }
}

TEST_F(CachedSpriteTest, aReleasedPictureIsMadeAgainAndAScaledSpriteGetsASharperOne) {
    drawCached();
    cached->releaseCache();
    EXPECT_FALSE(cached->hasCache());
    drawCached();
    EXPECT_TRUE(cached->hasCache());
    EXPECT_EQ(cached->cacheDraws(), 2);

    // Scaled up, the picture is made again at the finer pixel scale rather than stretched.
    cached->setScale(2);
    plainSprite->setScale(2);
    // At double size red covers 8 to 24 and the top of blue shows from y 36, while green starts at
    // x 40 and falls off the canvas.
    EXPECT_EQ(drawCached().countDifferentPixels(drawPlain(), 2), 0);
    EXPECT_EQ(cached->cacheDraws(), 3);
}

TEST_F(CachedSpriteTest, thePictureLiesOnWholePixelsWhereverTheSpriteStands) {
    auto single = std::make_shared<kit::CachedSprite>();
    single->addChild(std::make_shared<kit::Quad>(1, 1, 0xFFFFFF));
    // The place rounds to the nearest whole pixel, (10, 6). Left at fractions, a smoothed picture
    // could bleed into the pixels beside it.
    single->setPosition(10.4, 5.6);
    cachedCanvas->draw(*single);
    const kit::Bitmap pixels = cachedCanvas->readPixels();
    // One whole white pixel, nothing spread over its neighbours.
    EXPECT_TRUE(isNear(pixel(pixels, 10, 6), 0xFFFFFFFF));
    EXPECT_EQ(pixel(pixels, 11, 6), 0u);
    EXPECT_EQ(pixel(pixels, 10, 5), 0u);
}

}  // namespace
