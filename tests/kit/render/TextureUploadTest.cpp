/*
 * Checks that a bitmap handed to TextureUpload::start becomes a texture with its rows in place and
 * its colours premultiplied, within the call when one band holds it and over later frames when it
 * is larger. The tests paint striped bitmaps, step a hand-driven clock from frame to frame, then
 * draw the finished texture into a canvas and read pixels back. An upload whose owner has gone
 * must stop without calling back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../time/ManualClock.h"
#include "GlFixture.h"
#include "kit/display/Image.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureUpload.h"
#include "kit/time/RunLoop.h"

namespace {

using kit::TextureUpload;

class TextureUploadTest : public kit::testing::GlTest {
protected:
    void frame() { clock.runAt(clock.now + TextureUpload::FRAME_MILLISECONDS); }
    // Each band's rows in a colour of their own, half transparent, so a band out of place or left straight shows.
    static kit::Bitmap banded(int width, int height, int rowsPerBand) {
        kit::Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t colour = (y / rowsPerBand) % 2 == 0 ? 0x80FF0000 : 0x800000FF;
            for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, colour);
        }
        return bitmap;
    }
    // The texture drawn, read at the middle of each of its bands.
    static void expectBands(const std::shared_ptr<kit::Texture>& texture, int height, int rowsPerBand) {
        // The height and rowsPerBand passed in are in the texture's units, not bitmap rows: at
        // scale 2, a stripe of R bitmap rows is passed as R / 2.
        auto canvas = kit::RenderTexture::create(texture->width(), texture->height());
        kit::Image image(texture);
        canvas->draw(image);
        const kit::Bitmap pixels = canvas->readPixels();
        for (int y = rowsPerBand / 2; y < height; y += rowsPerBand) {
            // Premultiplying by alpha 0x80 turns a full channel into 0xFF * 0x80 / 0xFF = 0x80, so
            // 0x80FF0000 must read back as 0x80800000.
            const std::uint32_t expected = (y / rowsPerBand) % 2 == 0 ? 0x80800000 : 0x80000080;
            EXPECT_TRUE(kit::testing::isNear(pixels.pixelAt(3, y), expected)) << "row " << y;
        }
    }

    kittest::ManualClock clock{1000};
    kit::RunLoop& loop = clock.loop;
};

TEST_F(TextureUploadTest, aPictureOfOneBandIsWholeWithinTheCall) {
    std::shared_ptr<kit::Texture> texture;
    TextureUpload::start(banded(8, 6, 2), 1, false, [&](std::shared_ptr<kit::Texture> made) { texture = made; });
    // Fatal on null, because expectBands dereferences the texture.
    ASSERT_NE(texture, nullptr);
    EXPECT_DOUBLE_EQ(texture->width(), 8);
    expectBands(texture, 6, 2);
}

TEST_F(TextureUploadTest, aLargePictureGoesUpABandAFrameInPlaceAndPremultiplied) {
    // Two and a half bands: the first within the call, the others on the next two frames.
    constexpr int WIDTH = 512;
    // At four bytes a pixel a row of 512 takes 2048 bytes, so a stripe is as high as the rows that
    // fit into BAND_BYTES.
    constexpr int ROWS_PER_BAND = static_cast<int>(TextureUpload::BAND_BYTES / (WIDTH * 4));
    constexpr int HEIGHT = ROWS_PER_BAND * 2 + ROWS_PER_BAND / 2;
    std::shared_ptr<kit::Texture> texture;
    int calls = 0;
    TextureUpload::start(banded(WIDTH, HEIGHT, ROWS_PER_BAND), 2, false, [&](std::shared_ptr<kit::Texture> made) {
        texture = made;
        ++calls;
    });
    EXPECT_EQ(texture, nullptr);
    frame();
    EXPECT_EQ(texture, nullptr);
    frame();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(texture->height(), HEIGHT / 2.0);
    EXPECT_FALSE(loop.hasPending());
    expectBands(texture, HEIGHT / 2, ROWS_PER_BAND / 2);
}

TEST_F(TextureUploadTest, anOwnerGoneStopsTheUpload) {
    auto owner = std::make_shared<int>(0);
    bool isCalled = false;
    // The picture has to be larger than one band, here 512 * 3000 * 4 = 6,144,000 bytes; a smaller
    // one would call back inside start, before the owner is reset.
    TextureUpload::start(banded(512, 3000, 1000), 1, false, [&](std::shared_ptr<kit::Texture>) { isCalled = true; },
                         kit::Guard(owner));
    owner.reset();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(isCalled);
    EXPECT_FALSE(loop.hasPending());
}

}  // namespace
