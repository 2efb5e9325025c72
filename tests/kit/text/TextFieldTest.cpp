/*
 * Draws text fields into off-screen textures and reads the pixels back, or measures their bounds,
 * to check TrueType and bitmap fonts, fitting and font lookup. Fields find fonts by name in the
 * shared TextFonts registry, which the fixture empties and fills with Sans before each test. Most
 * checks use limits or compare two fields instead of fixed images, since the exact pixels depend
 * on the rasteriser. GlTest provides the drawing context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../render/GlFixture.h"
#include "kit/display/Sprite.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/BitmapFont.h"
#include "kit/text/TextField.h"
#include "kit/text/TextFonts.h"
#include "kit/util/Log.h"

namespace {

using kit::TextField;
using kit::TextFonts;

// Both files must exist at these paths. If they cannot be registered, the assertion in SetUp fails
// and the test bodies do not run.
const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Glyphs "A" (8 wide) and "B" (6 wide), advancing 10 and 7, with kerning -2 for "AB"; 16 high.
constexpr const char* FONT_XML = R"(<font>
  <info face="Tiny" size="16"/>
  <common lineHeight="20" base="16"/>
  <chars count="3">
    <char id="65" x="0" y="0" width="8" height="16" xoffset="1" yoffset="2" xadvance="10"/>
    <char id="66" x="8" y="0" width="6" height="16" xoffset="0" yoffset="2" xadvance="7"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
  </chars>
  <kernings><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";

class TextFieldTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        TextFonts::instance().clear();
        ASSERT_TRUE(TextFonts::instance().registerTrueType("Sans", DEJAVU, DEJAVU_BOLD));
    }
    void TearDown() override {
        // Emptied before the base class tears down, because a registered bitmap font holds a
        // texture.
        TextFonts::instance().clear();
        GlTest::TearDown();
    }

    // Counts pixels whose alpha is over half.
    static int inkedPixels(const kit::Bitmap& pixels) {
        // The top eight bits of a pixel are its alpha. Each comparison adds 1 or 0, so half-clear
        // edge pixels of 128 or less are left out.
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) count += (pixels.pixelAt(x, y) >> 24) > 128;
        }
        return count;
    }
};

TEST_F(TextFieldTest, drawsTrueTypeTextInItsColourInsideTheBox) {
    auto field = std::make_shared<TextField>(120, 40, "Hello", "Sans", 24, 0xFF0000);
    auto canvas = kit::RenderTexture::create(120, 40);
    canvas->draw(*field);
    const kit::Bitmap pixels = canvas->readPixels();
    EXPECT_GT(inkedPixels(pixels), 100);
    // Every inked pixel is red.
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint32_t p = pixels.pixelAt(x, y);
            // Looks only at nearly opaque pixels and leaves out the blended edges. The low 16 bits
            // hold green and blue, which must both be 0 in pure red.
            if ((p >> 24) > 200) {
                ASSERT_EQ(p & 0xFFFF, 0u) << x << "," << y;
            }
        }
    }
    const kit::Rectangle text = field->textBounds();
    // Text is centred unless told otherwise, so its middle lies at half the box width of 120.
    EXPECT_NEAR(text.x + text.width / 2, 60, 1);
    // The bounds of the field are its whole box, however little of it the text fills.
    EXPECT_EQ(field->getBounds(field.get()), (kit::Rectangle{0, 0, 120, 40}));
}

// The most pixels of one row that are neither clear nor inked: a text drawn from a texture of too few pixels
// smears each edge over several of them.
int widestEdge(const kit::Bitmap& pixels) {
    int most = 0;
    for (int y = pixels.height() / 3; y < pixels.height() * 2 / 3; ++y) {
        int partial = 0;
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint32_t alpha = pixels.pixelAt(x, y) >> 24;
            partial += alpha > 24 && alpha < 232;
        }
        most = std::max(most, partial);
    }
    return most;
}

TEST_F(TextFieldTest, textShownLargeIsRasterisedAtItsScreenSizeSoItsEdgesStaySharp) {
    for (double factor : {1.0, 2.0}) {
        SCOPED_TRACE(factor);
        TextField::setContentScale(factor);
        // Four times: twice by the field and twice by its parent.
        auto holder = std::make_shared<kit::Sprite>();
        holder->setScale(2);
        auto field = std::make_shared<TextField>(20, 20, "I", "Sans", 14, 0xFFFFFF);
        field->setScale(2);
        holder->addChild(field);
        auto canvas = kit::RenderTexture::create(80, 80, true, factor);
        canvas->draw(*holder);
        const kit::Bitmap pixels = canvas->readPixels();
        // The canvas has factor times as many pixels each way, so the ink grows with the square:
        // over 100 pixels at 1 and over 400 at 2. This also rules out an empty picture, which
        // would pass the edge check.
        ASSERT_GT(inkedPixels(pixels), 100 * factor * factor);
        // Two edges of a stem, each at most one pixel wide in between.
        EXPECT_LE(widestEdge(pixels), 2);

        // Shown at its own size again, it is drawn again to match.
        field->setScale(0.5);
        // The total scale falls from 2 × 2 to 0.5 × 1, an eighth. Pixels kept from the large
        // drawing would be shrunk that much.
        holder->setScale(1);
        auto small = kit::RenderTexture::create(80, 80, true, factor);
        small->draw(*holder);
        EXPECT_LE(widestEdge(small->readPixels()), 2);
    }
    // The content scale is static and would otherwise carry over into later tests.
    TextField::setContentScale(1);
}

TEST_F(TextFieldTest, anUnknownFontFallsBackToTheDefault) {
    auto known = std::make_shared<TextField>(200, 40, "Fallback", "Sans", 20);
    auto unknown = std::make_shared<TextField>(200, 40, "Fallback", "Arial Black", 20);
    EXPECT_EQ(unknown->textBounds(), known->textBounds());
    // Two empty bounds would be equal as well, so the width shows that something was laid out.
    EXPECT_GT(unknown->textBounds().width, 0);
    EXPECT_EQ(TextFonts::instance().resolve("Arial Black"), "Sans");
}

TEST_F(TextFieldTest, boldUsesTheBoldFileAndIsWider) {
    auto plain = std::make_shared<TextField>(400, 40, "Wide words", "Sans", 20);
    auto bold = std::make_shared<TextField>(400, 40, "Wide words", "Sans", 20, 0, true);
    EXPECT_GT(bold->textBounds().width, plain->textBounds().width);
}

TEST_F(TextFieldTest, autoScaleShrinksTheFontUntilTheTextFits) {
    auto field = std::make_shared<TextField>(60, 30, "A long line of text", "Sans", 30);
    field->setAutoScale(true);
    // At size 30 this text is far wider than 60, so a smaller size proves that the shrinking took
    // place. The bounds below are those of the shrunken text.
    EXPECT_LT(field->renderedFontSize(), 30);
    EXPECT_LE(field->textBounds().width, 60);
    EXPECT_LE(field->textBounds().height, 30);
}

TEST_F(TextFieldTest, autoSizeFitsTheBoxToTheText) {
    auto field = std::make_shared<TextField>(10, 10, "Grow", "Sans", 20);
    field->setAutoSize(TextField::AUTO_SIZE_BOTH);
    const kit::Rectangle text = field->textBounds();
    EXPECT_DOUBLE_EQ(field->width(), text.width);
    EXPECT_DOUBLE_EQ(field->height(), text.height);
    // Wrapping text grows downwards only.
    auto wrapped = std::make_shared<TextField>(80, 10, "one two three four", "Sans", 20);
    wrapped->setAutoSize(TextField::AUTO_SIZE_VERTICAL);
    EXPECT_DOUBLE_EQ(wrapped->width(), 80);
    // One line at size 20 is lower than 40, so this height shows that the text was broken into
    // several lines.
    EXPECT_GT(wrapped->height(), 40);
}

TEST_F(TextFieldTest, settingWidthByNameChangesTheBoxNotTheScale) {
    auto field = std::make_shared<TextField>(100, 40, "Box", "Sans", 20);
    field->setProperty("width", 300);
    // A scale of 3 would also give a width of 300, so the scale has to be checked as well.
    EXPECT_EQ(field->scaleX(), 1);
    EXPECT_DOUBLE_EQ(field->width(), 300);
}

TEST_F(TextFieldTest, bitmapFontsLayOutGlyphsWithKerningAndScale) {
    // The sheet is solid white, so each glyph is drawn as a filled rectangle in the field's colour
    // and its edges can be tested by single pixels.
    kit::Bitmap sheet(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) sheet.setPixel(x, y, 0xFFFFFFFF);
    }
    auto font = kit::BitmapFont::fromXml(kit::Texture::fromBitmap(sheet), FONT_XML);
    ASSERT_TRUE(font);
    TextFonts::instance().registerBitmapFont(font);
    // Size 32 is twice the 16 the font was made for, so all its measures are doubled.
    auto field = std::make_shared<TextField>(100, 40, "AB", "Tiny", 32, 0x00FF00);
    field->setHAlign(TextField::LEFT);
    field->setVAlign(TextField::TOP);
    // (10 - 2 + 7) × 2.
    EXPECT_DOUBLE_EQ(field->textBounds().width, 30);
    // One line of height 20, doubled.
    EXPECT_DOUBLE_EQ(field->textBounds().height, 40);

    auto canvas = kit::RenderTexture::create(100, 40);
    canvas->draw(*field);
    const kit::Bitmap pixels = canvas->readPixels();
    // "A" covers x 2 to 18 from y 4; "B" starts at (10 - 2) × 2 = 16.
    EXPECT_TRUE(kit::testing::isNear(pixels.pixelAt(3, 5), 0xFF00FF00));
    // The x offset of 1, doubled, leaves the columns left of x 2 clear.
    EXPECT_TRUE(kit::testing::isNear(pixels.pixelAt(1, 5), 0));
    // B is 6 × 2 = 12 wide and starts at 16, so it ends at 28: x 27 is filled and x 29 is clear.
    EXPECT_TRUE(kit::testing::isNear(pixels.pixelAt(27, 30), 0xFF00FF00));
    EXPECT_TRUE(kit::testing::isNear(pixels.pixelAt(29, 30), 0));
    // The y offset of 2, doubled, leaves the rows above y 4 clear.
    EXPECT_TRUE(kit::testing::isNear(pixels.pixelAt(10, 2), 0));
}

TEST_F(TextFieldTest, aTrueTypeFontHeldInMemoryDrawsLikeItsFile) {
    // A file that cannot be opened gives an empty vector, which registration refuses, so the
    // assertion below catches it.
    auto readAll = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(TextFonts::instance().registerTrueTypeBytes("Embedded", readAll(DEJAVU), readAll(DEJAVU_BOLD)));
    // Equal counts of inked pixels stand for equal pictures, so the text, box and size must be the
    // same for both fonts.
    auto inkOf = [](const std::string& font, bool bold) {
        auto field = std::make_shared<TextField>(160, 40, "Hello", font, 24, 0xFFFFFF, bold);
        auto canvas = kit::RenderTexture::create(160, 40);
        canvas->draw(*field);
        return inkedPixels(canvas->readPixels());
    };
    EXPECT_GT(inkOf("Embedded", false), 100);
    EXPECT_EQ(inkOf("Embedded", false), inkOf("Sans", false));
    EXPECT_EQ(inkOf("Embedded", true), inkOf("Sans", true));

    // Bytes that are no font are refused, and the name stays free.
    kit::LogCapture log;
    EXPECT_FALSE(TextFonts::instance().registerTrueTypeBytes("Junk", {1, 2, 3, 4}));
    EXPECT_FALSE(TextFonts::instance().registerTrueTypeBytes("Junk", {}));
    // A bad bold file makes the whole registration fail, even though the plain one is good.
    EXPECT_FALSE(TextFonts::instance().registerTrueTypeBytes("Junk", readAll(DEJAVU), {9, 9, 9}));
    EXPECT_FALSE(TextFonts::instance().isRegistered("Junk"));
    // One log line for each of the three refusals.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(TextFieldTest, aBadBitmapFontIsRefused) {
    kit::LogCapture log;
    // This is well-formed XML but lacks what a font needs; the next text is not XML at all. Both
    // give a null pointer and one log line each.
    EXPECT_EQ(kit::BitmapFont::fromXml(nullptr, "<font><info/></font>"), nullptr);
    EXPECT_EQ(kit::BitmapFont::fromXml(nullptr, "not xml <"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(TextFonts::instance().registerTrueType("Broken", "/nonexistent.ttf"));
}

}  // namespace
