/*
 * Parses a small atlas description over a blank sheet and checks the names, regions, frames and
 * refusals that come out. fromXml pairs a texture with the XML text and gives null when the text
 * as a whole is unusable. The textures looked up in the atlas are regions of that one sheet and
 * share its GL texture, so every test needs the GL fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlFixture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/util/Log.h"

namespace {

using kit::Rectangle;
using kit::TextureAtlas;

class TextureAtlasTest : public kit::testing::GlTest {
protected:
    // The sheet is 64 by 32 pixels whatever the scale, so scale 2 makes it 32 by 16 in points.
    std::shared_ptr<kit::Texture> sheet(double scale = 1) {
        kit::Bitmap bitmap(64, 32);
        return kit::Texture::fromBitmap(bitmap, scale);
    }
};

constexpr const char* ATLAS = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="sheet.png">
  <SubTexture name="sq1_fold_0002" x="0" y="0" width="16" height="16"/>
  <SubTexture name="Sq1_fold_0001" x="16" y="0" width="16" height="16"/>
  <SubTexture name="sq1_fold_0003" x="32" y="0" width="16" height="16"/>
  <SubTexture name="sq1_static_0000" x="48" y="0" width="10" height="12" frameX="-3" frameY="-2" frameWidth="16" frameHeight="16"/>
</TextureAtlas>)";

TEST_F(TextureAtlasTest, namesSortWithoutRegardToCaseAndFilterByPrefix) {
    auto atlas = TextureAtlas::fromXml(sheet(), ATLAS);
    ASSERT_TRUE(atlas);
    // The order ignores case: 0001 comes first for its number, not for its capital S.
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"Sq1_fold_0001", "sq1_fold_0002", "sq1_fold_0003",
                                                           "sq1_static_0000"}));
    // The prefix itself matches case exactly.
    EXPECT_EQ(atlas->getNames("sq1_fold_"), (std::vector<std::string>{"sq1_fold_0002", "sq1_fold_0003"}));
    const auto frames = atlas->getTextures("sq1_fold_");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->region(), (Rectangle{0, 0, 16, 16}));
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);
}

TEST_F(TextureAtlasTest, framesAndScaleComeFromTheXml) {
    auto atlas = TextureAtlas::fromXml(sheet(2), ATLAS);
    ASSERT_TRUE(atlas);
    auto framed = atlas->getTexture("sq1_static_0000");
    ASSERT_TRUE(framed);
    // The XML counts pixels, which are divided by the scale of 2: x 48 becomes 24, and 10 by 12
    // becomes 5 by 6.
    EXPECT_EQ(framed->region(), (Rectangle{24, 0, 5, 6}));
    ASSERT_TRUE(framed->frame());
    EXPECT_EQ(*framed->frame(), (Rectangle{-1.5, -1, 8, 8}));
    // The width is that of the frame, 16 / 2 = 8, not the trimmed 5; the native width stays at the
    // 10 pixels cut from the sheet.
    EXPECT_EQ(framed->width(), 8);
    EXPECT_EQ(framed->nativeWidth(), 10);
    const kit::Point uv = framed->rootTexCoords(1, 1);
    // The region's far corner within the whole sheet, in pixels: (48 + 10) / 64 and (0 + 12) / 32.
    EXPECT_DOUBLE_EQ(uv.x, 58.0 / 64);
    EXPECT_DOUBLE_EQ(uv.y, 12.0 / 32);
}

TEST_F(TextureAtlasTest, badInputIsRefusedWithALoggedLine) {
    kit::LogCapture log;
    EXPECT_EQ(TextureAtlas::fromXml(sheet(), "<TextureAtlas><SubTexture"), nullptr);
    EXPECT_EQ(TextureAtlas::fromXml(sheet(), "<Atlas/>"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);

    log.clear();
    auto atlas = TextureAtlas::fromXml(sheet(), R"(<TextureAtlas>
        <SubTexture name="good" x="0" y="0" width="4" height="4"/>
        <SubTexture name="bad" x="zero" y="0" width="4" height="4"/>
        <SubTexture x="0" y="0" width="4" height="4"/>
        <SubTexture name="negative" x="0" y="0" width="-4" height="4"/>
      </TextureAtlas>)");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"good"}));
    // An unusable entry costs one line and is skipped, while the rest of the atlas loads: here an
    // x that is no number, a missing name and a negative width.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(TextureAtlasTest, subTexturesKeepTheirParentAlive) {
    std::shared_ptr<kit::Texture> region;
    {
        auto atlas = TextureAtlas::fromXml(sheet(), ATLAS);
        region = atlas->getTexture("sq1_fold_0003");
    }
    ASSERT_TRUE(region);
    EXPECT_FALSE(region->isDisposed());
    const int live = kit::GlTexture::liveCount();
    region.reset();
    // The atlas is already gone, so the region was the last holder of the sheet, and dropping it
    // frees exactly one GL texture.
    EXPECT_EQ(kit::GlTexture::liveCount(), live - 1);
}

}  // namespace
