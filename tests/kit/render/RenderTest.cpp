/*
 * Draws display objects into small render textures and checks the result pixel by pixel, or by the
 * painter's statistics when the point is how few draw calls were made. The GL context, the painter
 * and the final check for GL errors come from the GlTest fixture. Colours read back are
 * premultiplied, so expected values for translucent pixels have their channels already scaled by
 * alpha. Small display classes defined between the tests stand in for application code that
 * overrides rendering or filtering.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "kit/display/Image.h"
#include "kit/display/MeshBatch.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/FragmentFilter.h"
#include "kit/render/Program.h"
#include "kit/render/RenderTexture.h"

namespace {

using kit::testing::isNear;

class RenderTest : public kit::testing::GlTest {};

// Paler colours: rgb' = 0.5 rgb + 0.5 a, alpha kept.
class PaleFilter : public kit::FragmentFilter {
protected:
    // The sampled colour is premultiplied, so the added part is scaled by alpha as well; otherwise
    // clear pixels would gain colour. For opaque 0x204080 the red is 32 × 0.5 + 127.5 = 143.5,
    // close to the 0x90 that the tests expect.
    void createPrograms() override {
        setProgram(assembleProgram("precision mediump float;\n"
                                   "uniform sampler2D uTexture;\n"
                                   "uniform vec4 uAdd;\n"
                                   "varying vec2 vTexCoords;\n"
                                   "void main() {\n"
                                   "  vec4 c = texture2D(uTexture, vTexCoords);\n"
                                   "  gl_FragColor = vec4(c.rgb * 0.5 + uAdd.rgb * c.a, c.a);\n"
                                   "}\n"));
    }
    void activate(int, kit::Program& program, const kit::Texture&) override { program.setUniform("uAdd", 0.5f, 0.5f, 0.5f); }
};

TEST_F(RenderTest, blendModesUsePremultipliedFactors) {
    // Destination: opaque 0x804020. Source: 0x40C0FF at alpha 0.5, premultiplied (32, 96, 127.5, 127.5).
    struct Case {
        const char* mode;
        std::uint32_t expected;
    };
    // Red traced through the modes, with source 32 at alpha 0.5 and destination 128: normal gives
    // 32 + 64 = 96, add 32 + 128 = 160, screen 32 + 128 × (1 − 32/255) ≈ 144, multiply 128 ×
    // 32/255 + 64 ≈ 80, and erase 128 × 0.5 = 64. None stores the source as it is, alpha included.
    const Case cases[] = {
        {"normal", 0xFF60808F},   {"none", 0x80206080},     {"add", 0xFFA0A0A0},
        {"screen", 0xFF908890},   {"multiply", 0xFF503820}, {"erase", 0x80402010},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each mode, so that no result blends into the next.
        auto canvas = kit::RenderTexture::create(4, 4);
        kit::Quad under(4, 4, 0x804020);
        canvas->draw(under);
        kit::Quad over(4, 4, 0x40C0FF);
        over.setAlpha(0.5);
        over.setBlendMode(c.mode);
        canvas->draw(over);
        EXPECT_TRUE(isNear(pixel(canvas->readPixels(), 1, 1), c.expected, 3)) << c.mode;
    }
}

// Leaves its parent, and takes a sibling with it, the first time it is drawn.
class Leaver : public kit::Quad {
public:
    Leaver() : kit::Quad(4, 4, 0xFF0000) {}
    void render(kit::Painter& painter, double parentAlpha) override {
        // The sibling is removed first, while the parent is still known. After removeFromParent
        // the parent no longer holds this object, yet the base render below still uses it, so
        // whoever is drawing must keep it alive until render returns. Drawn again without a
        // parent, it just draws.
        if (auto* from = parent()) {
            if (sibling) from->removeChild(sibling.get());
            removeFromParent();
        }
        kit::Quad::render(painter, parentAlpha);
    }
    std::shared_ptr<kit::DisplayObject> sibling;
};

TEST_F(RenderTest, aChildThatLeavesAndTakesASiblingWhileDrawnIsDrawnAndNothingIsReadAfterItsEnd) {
    auto canvas = kit::RenderTexture::create(4, 4);
    auto sprite = std::make_shared<kit::Sprite>();
    auto leaver = std::make_shared<Leaver>();
    auto next = std::make_shared<kit::Quad>(4, 4, 0x0000FF);
    sprite->addChild(std::make_shared<kit::Quad>(4, 4, 0x00FF00));
    sprite->addChild(leaver);
    sprite->addChild(next);
    leaver->sibling = next;
    // The sprite holds the leaver alone now: leaving drops it while its render runs.
    leaver.reset();
    // The leaver's own pointer still holds the sibling, so both end together once the leaver is
    // released.
    next.reset();
    canvas->draw(*sprite);
    EXPECT_EQ(sprite->numChildren(), 1);
    // Blue would show here if the removed sibling had still been drawn, and green if the leaver
    // had not.
    EXPECT_TRUE(isNear(pixel(canvas->readPixels(), 1, 1), 0xFFFF0000)) << "the leaver drew over the first child";
}

TEST_F(RenderTest, aClipRectangleCutsDrawingOnTheTarget) {
    auto canvas = kit::RenderTexture::create(20, 20);
    auto sprite = std::make_shared<kit::Sprite>();
    sprite->addChild(std::make_shared<kit::Quad>(20, 20, 0xFF0000));
    // The rectangle is in the sprite's own coordinates. Moved by the sprite's x of 1, it covers
    // canvas columns 3 to 8 and rows 4 to 11; the checks take two opposite corners inside and
    // pixels just beyond the left, right and bottom edges.
    sprite->setClipRect(kit::Rectangle{2, 4, 6, 8});
    sprite->setPosition(1, 0);
    canvas->draw(*sprite);
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 3, 4), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 8, 11), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 2, 4), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 9, 4), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 3, 12), 0));
}

TEST_F(RenderTest, aPersistentCanvasKeepsItsDrawingsAndCutsSubTextures) {
    // The third argument makes the canvas persistent, so the red square survives the separate draw
    // of the blue one.
    auto canvas = kit::RenderTexture::create(16, 16, true);
    kit::Quad red(8, 8, 0xFF0000);
    kit::Quad blue(8, 8, 0x0000FF);
    canvas->draw(red);
    const kit::Matrix right = kit::Matrix::translation(8, 8);
    canvas->draw(blue, &right);
    kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 2, 2), 0xFFFF0000));
    EXPECT_TRUE(isNear(pixel(pixels, 12, 12), 0xFF0000FF));

    // The lower-right region, drawn into a fresh non-persistent texture, shows blue the right way up.
    auto region = kit::Texture::fromTexture(canvas, kit::Rectangle{8, 0, 8, 16});
    auto copy = kit::RenderTexture::create(8, 16, false);
    kit::Image image(region);
    image.setSmoothing(false);
    copy->draw(image);
    pixels = copy->readPixels();
    // The region spans the right half at full height, and blue fills only canvas rows 8 to 15. Its
    // upper part is therefore clear and its lower part blue; a vertically flipped copy would swap
    // the two.
    EXPECT_TRUE(isNear(pixel(pixels, 2, 2), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 2, 12), 0xFF0000FF));

    // A non-persistent texture forgets the previous draw.
    kit::Quad small(2, 2, 0x00FF00);
    copy->draw(small);
    pixels = copy->readPixels();
    // The small quad does not reach this pixel, so the blue can be gone only because the draw
    // began by clearing the texture.
    EXPECT_TRUE(isNear(pixel(pixels, 2, 12), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 1, 1), 0xFF00FF00));
}

TEST_F(RenderTest, bundledDrawsShareOnePass) {
    auto canvas = kit::RenderTexture::create(16, 16);
    auto texture = kit::Texture::fromBitmap(kit::Bitmap(4, 4));
    painter->resetStatistics();
    canvas->drawBundled([&] {
        // Each image and matrix dies at the end of its pass through the loop, before the bundle
        // closes, so a draw put off until then must not refer back to them.
        for (int i = 0; i < 10; ++i) {
            kit::Image image(texture);
            const kit::Matrix at = kit::Matrix::translation(i, 0);
            canvas->draw(image, &at);
        }
    });
    EXPECT_EQ(painter->statistics().drawCalls, 1);
    EXPECT_EQ(painter->statistics().quads, 10);
    // Clearing with a colour fills every pixel.
    canvas->clear(0x00FF00, 1);
    // The images reached only column 12 and row 3, so this corner shows the clear and not a
    // leftover.
    EXPECT_TRUE(isNear(pixel(canvas->readPixels(), 15, 15), 0xFF00FF00));
}

TEST_F(RenderTest, aRewrittenQuadAndACollapsedQuadDrawTheirShapes) {
    auto canvas = kit::RenderTexture::create(20, 20);
    kit::Quad quad(20, 20, 0xFFFFFF);
    // Vertex 3 onto vertex 2 leaves the triangle (0, 1, 2): the upper-left half.
    quad.setVertexPosition(3, 0, 20);
    canvas->draw(quad);
    kit::Bitmap pixels = canvas->readPixels();
    // The remaining triangle has corners (0, 0), (20, 0) and (0, 20), so a point is inside when x
    // + y is below 20: (3, 3) is, (16, 16) is not.
    EXPECT_TRUE(isNear(pixel(pixels, 3, 3), 0xFFFFFFFF));
    EXPECT_TRUE(isNear(pixel(pixels, 16, 16), 0));

    // An image cut to its right half with texture coordinates to match.
    kit::Bitmap picture(2, 1);
    picture.setPixel(0, 0, 0xFFFF0000);
    picture.setPixel(1, 0, 0xFF0000FF);
    kit::Image image(kit::Texture::fromBitmap(picture));
    image.setSmoothing(false);
    image.setScale(10);
    // Vertex positions are in the image's own units, before its scale of 10. Moving the two left
    // vertices to x = 1 puts the left edge at canvas column 10, and the texture coordinate 0.5
    // starts the picture there at its blue pixel. Without that change the whole picture would be
    // squeezed into the right half.
    image.setVertexPosition(0, 1, 0);
    image.setVertexPosition(2, 1, 1);
    image.setTexCoords(0, 0.5, 0);
    image.setTexCoords(2, 0.5, 1);
    auto second = kit::RenderTexture::create(20, 10, false);
    second->draw(image);
    pixels = second->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 5, 5), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 15, 5), 0xFF0000FF));
    // Restores the vertices and texture coordinates to the full picture, so the red left half
    // appears again.
    image.readjustSize();
    second->draw(image);
    EXPECT_TRUE(isNear(pixel(second->readPixels(), 5, 5), 0xFFFF0000));
}

TEST_F(RenderTest, aRotatedScaledContainerPlacesItsChildren) {
    auto canvas = kit::RenderTexture::create(40, 40);
    auto sprite = std::make_shared<kit::Sprite>();
    auto quad = std::make_shared<kit::Quad>(10, 5, 0xFF0000);
    sprite->addChild(quad);
    sprite->setPosition(20, 20);
    // A quarter turn with scale 2 and the move take a child point (x, y) to (20 − 2y, 20 + 2x).
    // The corner (10, 5) lands on (10, 40).
    sprite->setRotation(std::numbers::pi / 2);
    sprite->setScale(2);
    sprite->setAlpha(0.5);
    canvas->draw(*sprite);
    const kit::Bitmap pixels = canvas->readPixels();
    // The quad now covers x 10..20, y 20..40, at half alpha.
    EXPECT_TRUE(isNear(pixel(pixels, 15, 35), 0x80800000));
    // This pixel would be covered if the scale and position were applied without the rotation.
    EXPECT_TRUE(isNear(pixel(pixels, 25, 25), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 15, 15), 0));
}

TEST_F(RenderTest, aFilterDrawsTheObjectThroughItsProgram) {
    auto canvas = kit::RenderTexture::create(10, 10);
    auto quad = std::make_shared<kit::Quad>(4, 4, 0x204080);
    quad->setPosition(3, 3);
    quad->setFilter(std::make_shared<PaleFilter>());
    canvas->draw(*quad);
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 4, 4), 0xFF90A0C0, 3));
    // Outside the quad the canvas must stay clear, which also shows that the filter's added colour
    // does not spread over an empty area.
    EXPECT_TRUE(isNear(pixel(pixels, 1, 1), 0));
    quad->filter()->dispose();
}

TEST_F(RenderTest, aFilteredImageDrawsItsOwnRewrittenQuadThroughTheProgram) {
    kit::Bitmap picture(1, 1);
    picture.setPixel(0, 0, 0xFF204080);
    auto image = std::make_shared<kit::Image>(kit::Texture::fromBitmap(picture));
    // Scaled by 10, the single pixel covers the whole canvas before the vertex is moved.
    image->setScale(10);
    // The upper-left triangle only.
    image->setVertexPosition(3, 0, 1);
    image->setFilter(std::make_shared<PaleFilter>());
    auto canvas = kit::RenderTexture::create(10, 10);
    painter->resetStatistics();
    canvas->draw(*image);
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 2, 2), 0xFF90A0C0, 3));
    // The filter must draw the image's changed vertices; a plain rectangle of the image's size
    // would cover this point too.
    EXPECT_TRUE(isNear(pixel(pixels, 8, 8), 0));
    // One draw and no render target of its own.
    EXPECT_EQ(painter->statistics().drawCalls, 1);
}

TEST_F(RenderTest, aMeshBatchDrawsManyQuadsOfOneAtlasInOneCall) {
    auto sheet = kit::Texture::fromBitmap(kit::Bitmap(8, 8));
    auto left = kit::Texture::fromTexture(sheet, {0, 0, 4, 8});
    auto right = kit::Texture::fromTexture(sheet, {4, 0, 4, 8});
    auto batch = std::make_shared<kit::MeshBatch>();
    for (int i = 0; i < 160; ++i) {
        // Neighbouring tiles alternate between two regions of the same sheet. That is allowed
        // because both share one GL texture, which is what a single draw call needs. The tile is a
        // local, so the batch must have taken its geometry by the time addImage returns.
        kit::Image tile(i % 2 ? left : right);
        tile.setPosition(i % 16, i / 16);
        EXPECT_TRUE(batch->addImage(tile));
    }
    kit::Image stranger(kit::Texture::fromBitmap(kit::Bitmap(2, 2)));
    // An image on another GL texture is refused, and the count of 160 quads below confirms that it
    // left nothing behind.
    EXPECT_FALSE(batch->addImage(stranger));
    auto canvas = kit::RenderTexture::create(32, 32);
    painter->resetStatistics();
    canvas->draw(*batch);
    EXPECT_EQ(painter->statistics().drawCalls, 1);
    EXPECT_EQ(painter->statistics().quads, 160);
}

// Draws its one child twice, side by side, pushing and popping the painter's state itself.
class Twice : public kit::Sprite {
public:
    void render(kit::Painter& painter, double parentAlpha) override {
        const auto& child = getChildAt(0);
        for (double offset : {0.0, 10.0}) {
            // The push and pop bracket each copy, so that its offset counts from the sprite's own
            // origin and the painter's stack ends as deep as it began.
            painter.pushState();
            painter.prependMatrix(kit::Matrix::translation(offset, 0));
            // The base render is not called, so the sprite's own alpha has to be multiplied in
            // here or it would have no effect on the child.
            painter.renderChild(*child, parentAlpha * alpha());
            painter.popState();
        }
    }
};

TEST_F(RenderTest, aContainerMayDrawItsChildrenItself) {
    auto twice = std::make_shared<Twice>();
    twice->addChild(std::make_shared<kit::Quad>(5, 5, 0x00FF00));
    twice->setY(2);
    auto canvas = kit::RenderTexture::create(20, 10);
    canvas->draw(*twice);
    const kit::Bitmap pixels = canvas->readPixels();
    // The sprite's y of 2 is already in effect when render runs: the copies cover rows 2 to 6, in
    // columns 0 to 4 and 10 to 14. Column 7 lies in the gap and row 1 above both.
    EXPECT_TRUE(isNear(pixel(pixels, 2, 4), 0xFF00FF00));
    EXPECT_TRUE(isNear(pixel(pixels, 12, 4), 0xFF00FF00));
    EXPECT_TRUE(isNear(pixel(pixels, 7, 4), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 2, 1), 0));
}

TEST_F(RenderTest, aTrimmedImageMeasuresItsFrameAndDrawsItsRegionInside) {
    kit::Bitmap picture(2, 2);
    for (int i = 0; i < 4; ++i) picture.setPixel(i % 2, i / 2, 0xFFFFFFFF);
    auto sheet = kit::Texture::fromBitmap(picture);
    // The 2 × 2 region sits at (3, 1) of a 6 × 4 frame.
    auto trimmed = kit::Texture::fromTexture(sheet, {0, 0, 2, 2}, kit::Rectangle{-3, -1, 6, 4});
    auto image = std::make_shared<kit::Image>(trimmed);
    // Size comes from the frame, not from the 2 × 2 pixels. The frame's negative origin (-3, -1)
    // is relative to the region, which places the region 3 right and 1 down and lets it cover
    // columns 3 to 4 and rows 1 to 2.
    EXPECT_DOUBLE_EQ(image->width(), 6);
    EXPECT_DOUBLE_EQ(image->height(), 4);
    image->setSmoothing(false);
    auto canvas = kit::RenderTexture::create(6, 4);
    canvas->draw(*image);
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_TRUE(isNear(pixel(pixels, 3, 1), 0xFFFFFFFF));
    EXPECT_TRUE(isNear(pixel(pixels, 4, 2), 0xFFFFFFFF));
    EXPECT_TRUE(isNear(pixel(pixels, 2, 1), 0));
    EXPECT_TRUE(isNear(pixel(pixels, 3, 3), 0));
}

// One upload shown at two scales: the view measures the picture in its own points and draws the same pixels.
TEST_F(RenderTest, aTextureAtAnotherScaleSharesTheGlTextureAndDrawsTheSamePixels) {
    kit::Bitmap picture(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) picture.setPixel(x, y, x < 2 ? 0xFFFF0000 : 0xFF0000FF);
    }
    // Textures may be alive already, so the count is compared with its value at the start, not
    // with zero.
    const int before = kit::GlTexture::liveCount();
    auto whole = kit::Texture::fromBitmap(picture);
    auto halved = kit::Texture::atScale(whole, 2);
    EXPECT_EQ(kit::GlTexture::liveCount(), before + 1);
    EXPECT_EQ(halved->base(), whole->base());
    // At scale 2 the 4 × 2 pixels measure 2 × 1 points, while the native width stays in pixels.
    // The image's own scale of 2 later brings it back to one canvas pixel for each picture pixel.
    EXPECT_DOUBLE_EQ(halved->width(), 2);
    EXPECT_DOUBLE_EQ(halved->height(), 1);
    EXPECT_DOUBLE_EQ(halved->nativeWidth(), 4);

    // From here the scaled view alone must keep the GL texture alive.
    whole.reset();
    auto image = std::make_shared<kit::Image>(halved);
    image->setSmoothing(false);
    image->setScale(2);
    auto canvas = kit::RenderTexture::create(4, 2);
    canvas->draw(*image);
    const kit::Bitmap pixels = canvas->readPixels();
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(isNear(pixel(pixels, x, 1), x < 2 ? 0xFFFF0000 : 0xFF0000FF));
    }
    // A view's dispose lets go of its picture and leaves the GL texture to the others that show it.
    kit::Texture::atScale(halved, 1)->dispose();
    EXPECT_FALSE(halved->isDisposed());
}

// Every alpha rounds as (c × a + 127) ÷ 255, opaque pixels (passed over) and clear ones too.
TEST_F(RenderTest, premultiplyingRoundsEveryAlphaAndKeepsOpaquePixels) {
    const unsigned alphas[] = {0, 1, 127, 128, 254, 255};
    const unsigned channels[] = {0, 1, 127, 128, 200, 255};
    std::vector<std::uint8_t> pixels;
    for (unsigned a : alphas) {
        for (unsigned c : channels) {
            pixels.insert(pixels.end(), {std::uint8_t(c), std::uint8_t(255 - c), 77, std::uint8_t(a)});
        }
    }
    std::vector<std::uint8_t> expected = pixels;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        // Alpha itself, the fourth byte, is left alone. The added 127 rounds to nearest: channel 1
        // at alpha 127 gives 254 ÷ 255 = 0, and at alpha 128 it gives 255 ÷ 255 = 1.
        for (int c = 0; c < 3; ++c) expected[i + c] = std::uint8_t((expected[i + c] * expected[i + 3] + 127) / 255);
    }
    // The length is a count of pixels, not bytes, hence the division by 4.
    kit::Texture::premultiply(pixels.data(), pixels.size() / 4);
    EXPECT_EQ(pixels, expected);
}

// Pixels handed over are premultiplied once where they lie, as a copy is, and the bitmap is left empty.
TEST_F(RenderTest, aBitmapHandedToItsTextureDrawsAsACopiedOne) {
    kit::Bitmap picture(2, 1);
    picture.setPixel(0, 0, 0x80FF8040);
    picture.setPixel(1, 0, 0xFF204060);
    // A separate copy is handed over, because the transfer empties its bitmap and the original is
    // still needed for the comparison.
    kit::Bitmap handed = picture;
    const auto drawn = [](std::shared_ptr<kit::Texture> texture) {
        auto image = std::make_shared<kit::Image>(std::move(texture));
        image->setSmoothing(false);
        auto canvas = kit::RenderTexture::create(2, 1);
        canvas->draw(*image);
        return canvas->readPixels();
    };
    const kit::Bitmap copied = drawn(kit::Texture::fromBitmap(picture));
    const kit::Bitmap taken = drawn(kit::Texture::fromBitmap(std::move(handed)));
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(taken.countDifferentPixels(copied, 0), 0);
    // Checked against a known colour as well, since two equally wrong pictures would also match
    // each other.
    EXPECT_TRUE(isNear(pixel(taken, 1, 0), 0xFF204060));
}

TEST_F(RenderTest, glTexturesGoWithTheirLastHolder) {
    const int before = kit::GlTexture::liveCount();
    {
        auto canvas = kit::RenderTexture::create(8, 8);
        auto region = kit::Texture::fromTexture(canvas, {0, 0, 4, 4});
        auto image = std::make_shared<kit::Image>(region);
        // The region keeps the canvas's texture alive after the canvas pointer is gone, and the
        // image in turn holds the region. The count falls back only when the scope ends and
        // releases both.
        canvas.reset();
        EXPECT_EQ(kit::GlTexture::liveCount(), before + 1);
    }
    EXPECT_EQ(kit::GlTexture::liveCount(), before);
}

}  // namespace
