#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "game/view/CornerClipImage.h"
#include "game/view/StickerBGFilter.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"

namespace {

using kit::Point;
using kit::testing::isNear;
using pelk::CornerClipImage;

constexpr double PI = std::numbers::pi;
constexpr double SIDE = 320;
// The image is drawn this far into a larger canvas, so that anything drawn outside it shows.
constexpr double MARGIN = 10;

constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;
constexpr std::uint32_t YELLOW = 0xFFFFFF00;
constexpr std::uint32_t NOTHING = 0;

// The angle whose cut line runs along (dx, dy): the line's direction is (sin(a + pi/2), cos(a + pi/2)).
double along(double dx, double dy) { return std::atan2(-dy, dx); }

class CornerClipImageTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Quarters: red top left, green top right, blue bottom left, yellow bottom right; so a wrong texture
        // coordinate shows as a wrong colour.
        kit::Bitmap quarters(2, 2);
        quarters.setPixel(0, 0, RED);
        quarters.setPixel(1, 0, GREEN);
        quarters.setPixel(0, 1, BLUE);
        quarters.setPixel(1, 1, YELLOW);
        auto small = kit::Texture::fromBitmap(quarters);
        // Scaled up without smoothing into a 320 x 320 texture.
        auto big = kit::RenderTexture::create(SIDE, SIDE, false);
        kit::Image image(small);
        image.setSmoothing(false);
        image.setScale(SIDE / 2);
        big->draw(image);
        texture = big;
        canvas = kit::RenderTexture::create(SIDE + 2 * MARGIN, SIDE + 2 * MARGIN, false);
    }

    // Draws one cut and reads the canvas; `quads` counts the quads drawn.
    kit::Bitmap cut(CornerClipImage& image, Point position, double distance, double angle, double alpha = 1) {
        painter->resetStatistics();
        canvas->drawBundled([&] {
            painter->pushState();
            painter->prependMatrix(kit::Matrix::translation(MARGIN, MARGIN));
            image.renderWithTweak(*painter, alpha, {SIDE, SIDE}, position, distance, angle);
            painter->popState();
        });
        quads = painter->statistics().quads;
        return canvas->readPixels();
    }
    static std::uint32_t at(const kit::Bitmap& pixels, double x, double y) {
        return pixel(pixels, static_cast<int>(x + MARGIN), static_cast<int>(y + MARGIN));
    }

    std::shared_ptr<kit::Texture> texture;
    std::shared_ptr<kit::RenderTexture> canvas;
    int quads = 0;
};

TEST(CornerClipImageLines, meetAtTheDeterminantPointAndOnSegmentsOnlyWithinThem) {
    struct Case {
        const char* label;
        Point a, b, e, f;
        bool asSegment;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {"crossing inside the segment", {0, 5}, {1, 5}, {2, 0}, {2, 10}, true, Point{2, 5}},
        {"parallel lines", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, std::nullopt},
        {"the same line", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, std::nullopt},
        {"beyond the segment's end", {0, 20}, {1, 20}, {2, 0}, {2, 10}, true, std::nullopt},
        {"beyond the end, as infinite lines", {0, 20}, {1, 20}, {2, 0}, {2, 10}, false, Point{2, 20}},
        {"before the segment's start", {0, -1}, {1, -1}, {2, 0}, {2, 10}, true, std::nullopt},
        {"the segment's end counts", {0, 10}, {1, 10}, {2, 0}, {2, 10}, true, Point{2, 10}},
        {"the segment's start counts", {5, 0}, {5, 1}, {0, 0}, {320, 0}, true, Point{5, 0}},
        // The diagonal through a corner, computed with rounding, still meets the edge there.
        {"a corner reached by a diagonal", {160, 160}, {160 - std::sqrt(0.5), 160 - std::sqrt(0.5)}, {0, 320}, {0, 0},
         true, Point{0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto point = CornerClipImage::lineIntersectLine(c.a, c.b, c.e, c.f, c.asSegment);
        ASSERT_EQ(point.has_value(), c.expected.has_value());
        if (!point) continue;
        EXPECT_NEAR(point->x, c.expected->x, 1e-9);
        EXPECT_NEAR(point->y, c.expected->y, 1e-9);
    }
}

TEST_F(CornerClipImageTest, eachCaseDrawsItsSideWithItsOwnTextureCoordinates) {
    struct Sample {
        double x, y;
        std::uint32_t colour;
    };
    struct Case {
        const char* label;
        Point position;
        double angle;
        double distance;
        int quads;
        std::vector<Sample> samples;
    };
    const double upLeft = along(-1, 1);
    const double downRight = along(1, 1);
    const Case cases[] = {
        {"no edge met, in front", {160, -66}, along(1, 0), 1, 1, {{20, 20, RED}, {300, 300, YELLOW}}},
        {"no edge met, behind", {160, -66}, along(1, 0), -1, 0, {{20, 20, NOTHING}, {300, 300, NOTHING}}},
        {"left and right, above the middle: the lower part", {160, 100}, along(1, 0), 1, 1,
         {{20, 90, NOTHING}, {20, 110, RED}, {300, 300, YELLOW}}},
        {"left and right, inverted", {160, 100}, along(1, 0), -1, 1, {{20, 90, RED}, {20, 110, NOTHING}}},
        {"left and right, below the middle: the upper part", {160, 220}, along(1, 0), 1, 1,
         {{300, 210, YELLOW}, {300, 230, NOTHING}, {20, 20, RED}}},
        {"top and bottom, left of the middle: the right part", {100, 160}, along(0, 1), 1, 1,
         {{90, 20, NOTHING}, {110, 20, RED}, {300, 20, GREEN}}},
        {"top and bottom, inverted", {100, 160}, along(0, 1), -1, 1, {{90, 300, BLUE}, {110, 300, NOTHING}}},
        {"top and left, in front: all but the corner", {4, 4}, upLeft, 1, 2,
         {{1, 1, NOTHING}, {6, 6, RED}, {300, 300, YELLOW}, {1, 300, BLUE}}},
        {"top and left, behind: the corner", {4, 4}, upLeft, -1, 1, {{1, 1, RED}, {6, 6, NOTHING}, {300, 300, NOTHING}}},
        {"top and right, in front", {316, 4}, downRight, 1, 2, {{318, 1, NOTHING}, {310, 10, GREEN}, {20, 300, BLUE}}},
        {"top and right, behind", {316, 4}, downRight, -1, 1, {{318, 1, GREEN}, {310, 10, NOTHING}}},
        {"bottom and left, in front", {4, 316}, downRight, 1, 2, {{1, 318, NOTHING}, {10, 310, BLUE}, {300, 20, GREEN}}},
        {"bottom and left, behind", {4, 316}, downRight, -1, 1, {{1, 318, BLUE}, {10, 310, NOTHING}}},
        {"bottom and right, in front", {316, 316}, upLeft, 1, 2, {{318, 318, NOTHING}, {300, 300, YELLOW}, {20, 20, RED}}},
        {"bottom and right, behind", {316, 316}, upLeft, -1, 1, {{318, 318, YELLOW}, {300, 300, NOTHING}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CornerClipImage image(texture);
        const kit::Bitmap pixels = cut(image, c.position, c.distance, c.angle);
        EXPECT_EQ(quads, c.quads);
        for (const Sample& s : c.samples) EXPECT_TRUE(isNear(at(pixels, s.x, s.y), s.colour)) << s.x << ", " << s.y;
        // Nothing lands outside the image.
        EXPECT_TRUE(isNear(pixel(pixels, 5, 5), NOTHING));
        EXPECT_TRUE(isNear(pixel(pixels, static_cast<int>(SIDE + MARGIN + 5), static_cast<int>(SIDE + MARGIN + 5)), NOTHING));
    }
}

TEST_F(CornerClipImageTest, theFoldOfAStickerCornerCutsAtTheTopAndRightEdges) {
    // A 320 x 320 sheet with its node at (-4, 4): the fold line through (316, 4) at 3 pi / 4.
    const Point position{316, 4};
    const double angle = 3 * PI / 4;
    const Point b{position.x + std::sin(angle + PI / 2), position.y + std::cos(angle + PI / 2)};
    const auto top = CornerClipImage::lineIntersectLine(position, b, {0, 0}, {SIDE, 0});
    const auto right = CornerClipImage::lineIntersectLine(position, b, {SIDE, 0}, {SIDE, SIDE});
    ASSERT_TRUE(top && right);
    EXPECT_NEAR(top->x, 312, 1e-9);
    EXPECT_NEAR(right->y, 8, 1e-9);

    CornerClipImage front(texture);
    cut(front, position, 0.975, angle);
    // The last draw is the band under the cut shape, one unit into it, with coordinates to match.
    EXPECT_TRUE(front.isClipped());
    EXPECT_NEAR(front.vertexPosition(0).y, 7, 1e-9);
    EXPECT_NEAR(front.texCoords(0).y, 7 / SIDE, 1e-12);
    EXPECT_NEAR(front.vertexPosition(3).x, SIDE, 1e-9);

    CornerClipImage flap(texture);
    cut(flap, position, -0.975, angle);
    EXPECT_NEAR(flap.vertexPosition(0).x, 312, 1e-9);
    EXPECT_NEAR(flap.texCoords(0).x, 312 / SIDE, 1e-12);
    EXPECT_EQ(flap.vertexPosition(2), flap.vertexPosition(3));
}

TEST_F(CornerClipImageTest, aWholeDrawAfterACutShowsTheWholeImageAgain) {
    CornerClipImage image(texture);
    cut(image, {316, 4}, 1, 3 * PI / 4);
    ASSERT_TRUE(image.isClipped());
    const kit::Bitmap pixels = cut(image, {160, -66}, 1, PI);
    EXPECT_FALSE(image.isClipped());
    EXPECT_EQ(quads, 1);
    EXPECT_TRUE(isNear(at(pixels, 318, 1), GREEN));
    EXPECT_TRUE(isNear(at(pixels, 1, 318), BLUE));
    EXPECT_EQ(image.texCoords(3), (Point{1, 1}));
}

TEST_F(CornerClipImageTest, aDistanceOfZeroCountsAsNotNegative) {
    // The diagonal from (0, 0) to (320, 320) meets all four edges: left and right come first, and with the
    // position on the middle that keeps the upper part, whichever sign the zero has.
    for (const double zero : {0.0, -0.0}) {
        SCOPED_TRACE(std::signbit(zero) ? "-0" : "+0");
        CornerClipImage image(texture);
        const kit::Bitmap pixels = cut(image, {160, 160}, zero, along(1, 1));
        EXPECT_EQ(quads, 1);
        EXPECT_TRUE(isNear(at(pixels, 300, 20), GREEN));
        EXPECT_TRUE(isNear(at(pixels, 20, 300), NOTHING));
    }
    // In a corner case zero draws the larger part; with no edge met it draws nothing.
    CornerClipImage corner(texture);
    kit::Bitmap pixels = cut(corner, {4, 4}, -0.0, along(-1, 1));
    EXPECT_EQ(quads, 2);
    EXPECT_TRUE(isNear(at(pixels, 1, 1), NOTHING));
    EXPECT_TRUE(isNear(at(pixels, 300, 300), YELLOW));
    CornerClipImage outside(texture);
    cut(outside, {160, -66}, 0.0, PI);
    EXPECT_EQ(quads, 0);
}

TEST_F(CornerClipImageTest, theCompletingBandNeverReachesPastTheImage) {
    struct Case {
        const char* label;
        Point position;
        double angle;
        int bandVertex;
        double bandY;
    };
    // Cuts within a unit of a corner, as at the last steps of every peel.
    const Case cases[] = {
        {"top left", {0.2, 0.2}, along(-1, 1), 0, 0},
        {"top right", {319.8, 0.2}, along(1, 1), 0, 0},
        {"bottom left", {0.2, 319.8}, along(1, 1), 2, SIDE},
        {"bottom right", {319.8, 319.8}, along(-1, 1), 2, SIDE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CornerClipImage image(texture);
        const kit::Bitmap pixels = cut(image, c.position, 1, c.angle);
        EXPECT_EQ(quads, 2);
        EXPECT_DOUBLE_EQ(image.vertexPosition(c.bandVertex).y, c.bandY);
        const Point uv = image.texCoords(c.bandVertex);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
        // The row just outside the image stays empty.
        EXPECT_TRUE(isNear(at(pixels, 160, -1), NOTHING));
        EXPECT_TRUE(isNear(at(pixels, 160, SIDE), NOTHING));
    }
}

TEST_F(CornerClipImageTest, anImageWithAFilterIsDrawnThroughItWithTheAlphaGiven) {
    // The paled back of a sticker: half-way to white, and as translucent as the sticker.
    CornerClipImage image(texture);
    image.setFilter(std::make_shared<pelk::StickerBGFilter>());
    kit::Bitmap pixels = cut(image, {316, 4}, -1, 3 * PI / 4);
    EXPECT_TRUE(isNear(at(pixels, 318, 1), 0xFF80FF80));
    EXPECT_TRUE(isNear(at(pixels, 310, 10), NOTHING));
    pixels = cut(image, {160, -66}, 1, PI, 0.6);
    // 0.6 x (255, 128, 128) premultiplied.
    EXPECT_TRUE(isNear(at(pixels, 20, 20), 0x99994D4D, 3));
    image.dispose();
}

}  // namespace
