#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "game/view/CornerClipImage.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "game/view/StickerAnimNodeEvent.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "Screenshots.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"

namespace {

using kit::Point;
using kit::testing::isNear;
using pelk::Sticker;

constexpr double PI = std::numbers::pi;
constexpr double SIDE = 320;

// Colour as a function of a point of a texture, so that a mirrored or misplaced pixel shows.
using Paint = std::function<std::uint32_t(double x, double y)>;

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

std::uint32_t rgb(double r, double g, double b) {
    return 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

const Paint FRONT = [](double x, double y) { return rgb(x * 255 / SIDE, y * 255 / SIDE, 40); };
// The back texture is larger than the sheet; only its top-left 320 x 320 shows.
const Paint BACK = [](double x, double y) { return rgb(255 - x * 255 / 400, 200, y * 255 / 400); };

std::uint32_t paled(std::uint32_t colour) {
    const auto half = [&](int shift) { return ((colour >> shift) & 0xFF) * 0.5 + 127.5; };
    return rgb(half(16), half(8), half(0));
}

std::shared_ptr<kit::Texture> paint(int width, int height, const Paint& colour) {
    kit::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, colour(x + 0.5, y + 0.5));
    }
    return kit::Texture::fromBitmap(bitmap);
}

// The fold as geometry: the flap is the part of the sheet on u's side of the line through P; the back face lays
// its mirror image over the rest. Answers the colour a pixel centre should show, or none where rasterising
// may go either way (within 1.5 units of the line or of an edge of the sheet or its mirror image).
struct FoldModel {
    Point d;
    bool hasBackTexture;

    std::optional<std::uint32_t> expected(Point p) const {
        const double r = std::hypot(SIDE / 2, SIDE / 2);
        const double f = r - std::hypot(d.x, d.y);
        const double a = std::atan2(d.x, d.y) + PI;
        const Point u{std::sin(a), std::cos(a)};
        const Point fold{SIDE / 2 + u.x * f, SIDE / 2 + u.y * f};
        const auto side = [&](Point q) { return (q.x - fold.x) * u.x + (q.y - fold.y) * u.y; };
        const auto inSheet = [](Point q) { return q.x >= 0 && q.y >= 0 && q.x <= SIDE && q.y <= SIDE; };
        const auto nearEdge = [](Point q) {
            return std::abs(q.x) < 1.5 || std::abs(q.y) < 1.5 || std::abs(q.x - SIDE) < 1.5 ||
                   std::abs(q.y - SIDE) < 1.5;
        };
        const double s = side(p);
        const Point mirror{p.x - 2 * s * u.x, p.y - 2 * s * u.y};
        if (std::abs(s) < 1.5 || nearEdge(p) || nearEdge(mirror)) return std::nullopt;
        if (s > 0) return 0u;
        if (inSheet(mirror)) return hasBackTexture ? BACK(mirror.x, mirror.y) : paled(FRONT(mirror.x, mirror.y));
        return inSheet(p) ? FRONT(p.x, p.y) : 0u;
    }
};

class StickerTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        front = paint(SIDE, SIDE, FRONT);
        back = paint(400, 400, BACK);
    }

    // Draws the sticker placed at `at` in a square canvas.
    kit::Bitmap draw(Sticker& sticker, double canvasSide, Point at = {0, 0}) {
        auto canvas = kit::RenderTexture::create(canvasSide, canvasSide, false);
        auto holder = std::make_shared<kit::Sprite>();
        holder->addChild(sticker.shared_from_this());
        sticker.setPosition(at.x, at.y);
        painter->resetStatistics();
        canvas->draw(*holder);
        holder->removeChild(&sticker);
        return canvas->readPixels();
    }

    std::shared_ptr<kit::Texture> front;
    std::shared_ptr<kit::Texture> back;
};

TEST_F(StickerTest, theNodeSetsTheFoldAndTheMirroredBackFace) {
    struct Case {
        const char* label;
        Point node;
        double flipDist;
        double flipAngle;
        Point flipPos;
        Point backPosition;
    };
    const double r = std::hypot(160, 160);
    const Case cases[] = {
        {"flat", {0, 0}, r, PI, {160, 160 - r}, {160, 160 - 2 * r}},
        {"a corner begins to fold", {-4, 4}, 220.617, 3 * PI / 4, {316, 4}, {472, -152}},
        {"just past the opposite corner", {-160.1, 160.1}, -0.141, 3 * PI / 4, {159.9, 160.1}, {159.8, 160.2}},
        {"the top-left corner", {4, 4}, 220.617, 5 * PI / 4, {4, 4}, {-152, -152}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto sticker = std::make_shared<Sticker>(front);
        sticker->animationNode->setPosition(c.node.x, c.node.y);
        EXPECT_NEAR(sticker->currentFlipDist(), c.flipDist, 1e-3);
        EXPECT_NEAR(sticker->currentFlipAngle(), c.flipAngle, 1e-9);
        EXPECT_NEAR(sticker->currentFlipPos().x, c.flipPos.x, 1e-3);
        EXPECT_NEAR(sticker->currentFlipPos().y, c.flipPos.y, 1e-3);
        const auto& flipside = *sticker->contentFlipside();
        EXPECT_NEAR(flipside.x(), c.backPosition.x, 1e-3);
        EXPECT_NEAR(flipside.y(), c.backPosition.y, 1e-3);
        // -2a, normalised: the same turn.
        EXPECT_NEAR(std::cos(flipside.rotation()), std::cos(-2 * c.flipAngle), 1e-9);
        EXPECT_NEAR(std::sin(flipside.rotation()), std::sin(-2 * c.flipAngle), 1e-9);
        EXPECT_EQ(flipside.pivotX(), 160);
        EXPECT_EQ(flipside.scaleY(), -1);
    }
}

TEST_F(StickerTest, eachFoldDrawsWhatTheReferencePictureShows) {
    struct Case {
        const char* label;
        Point node;
        // Pixels of the mirrored back face that the reference must find, at least.
        int backPixels;
    };
    const Case cases[] = {
        {"corner-4_4", {-4, 4}, 1},
        {"past_the_middle", {-160.1, 160.1}, 40000},
        {"corner4_4", {4, 4}, 1},
        {"half", {-80, 60}, 5000},
    };
    // The canvas holds the sheet and its mirror image, which may reach out to the top right.
    constexpr double CANVAS = 800;
    const Point at{240, 240};
    for (const bool hasBack : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (hasBack ? " with a back texture" : " paled"));
            auto sticker = std::make_shared<Sticker>(front, hasBack ? back : nullptr);
            sticker->animationNode->setPosition(c.node.x, c.node.y);
            const kit::Bitmap pixels = draw(*sticker, CANVAS, at);
            const FoldModel model{c.node, hasBack};
            int mismatches = 0, backs = 0;
            for (int y = 0; y < CANVAS; ++y) {
                for (int x = 0; x < CANVAS; ++x) {
                    const Point p{x + 0.5 - at.x, y + 0.5 - at.y};
                    const auto expected = model.expected(p);
                    if (!expected) continue;
                    const std::uint32_t actual = pixel(pixels, x, y);
                    if (!isNear(actual, *expected, 3) && ++mismatches <= 3) {
                        ADD_FAILURE() << "at " << p.x << ", " << p.y << ": " << std::hex << actual << " not "
                                      << *expected;
                    }
                    if (*expected != 0 && *expected != FRONT(p.x, p.y)) ++backs;
                }
            }
            EXPECT_EQ(mismatches, 0);
            EXPECT_GE(backs, c.backPixels);
            const std::string name = std::string(c.label) + (hasBack ? "_back" : "_paled");
            pelk::testing::saveScreenshot(pixels, "sticker-cases/" + name + ".png");
        }
    }
}

TEST_F(StickerTest, aNewStickerDrawsItsWholeFrontAndNoBack) {
    auto sticker = std::make_shared<Sticker>(front);
    const kit::Bitmap pixels = draw(*sticker, SIDE);
    EXPECT_EQ(painter->statistics().quads, 1);
    EXPECT_TRUE(isNear(pixel(pixels, 5, 5), FRONT(5.5, 5.5)));
    EXPECT_TRUE(isNear(pixel(pixels, 315, 315), FRONT(315.5, 315.5)));
    EXPECT_DOUBLE_EQ(sticker->currentFlipDist(), std::hypot(160, 160));
}

TEST_F(StickerTest, theNodeExactlyOnTheDiagonalsLengthFoldsBothFacesTheSameWay) {
    // f is exactly 0: the front keeps its upper-right half and the paled back lies over the lower-left one.
    auto sticker = std::make_shared<Sticker>(front);
    sticker->animationNode->setPosition(-160, 160);
    ASSERT_EQ(sticker->currentFlipDist(), 0);
    const kit::Bitmap pixels = draw(*sticker, SIDE);
    EXPECT_TRUE(isNear(pixel(pixels, 300, 20), FRONT(300.5, 20.5)));
    // The lower-left pixel shows the paled twin from across the diagonal.
    EXPECT_TRUE(isNear(pixel(pixels, 20, 300), paled(FRONT(300.5, 20.5)), 3));
}

TEST_F(StickerTest, bothFacesTakeTheStickersAlpha) {
    for (const bool hasBack : {false, true}) {
        SCOPED_TRACE(hasBack ? "with a back texture" : "paled");
        auto sticker = std::make_shared<Sticker>(front, hasBack ? back : nullptr);
        sticker->setAlpha(0.6);
        sticker->animationNode->setPosition(-80, 60);
        const kit::Bitmap pixels = draw(*sticker, 800, {240, 240});
        const FoldModel model{{-80, 60}, hasBack};
        // A pixel of the front alone, and one where the back lies over the front, each face at 0.6.
        for (const auto& [p, isBack] : {std::pair{Point{40.5, 300.5}, false}, std::pair{Point{198.5, 106.5}, true}}) {
            const auto opaque = model.expected(p);
            ASSERT_TRUE(opaque && *opaque != 0);
            ASSERT_EQ(*opaque != FRONT(p.x, p.y), isBack);
            const std::uint32_t under = isBack ? FRONT(p.x, p.y) : 0;
            const auto over = [&](int shift) {
                const double top = ((*opaque >> shift) & 0xFF) * 0.6;
                return static_cast<std::uint32_t>(std::lround(top + ((under >> shift) & 0xFF) * 0.6 * 0.4));
            };
            const std::uint32_t expected = (over(24) << 24) | (over(16) << 16) | (over(8) << 8) | over(0);
            EXPECT_TRUE(isNear(pixel(pixels, static_cast<int>(p.x + 240), static_cast<int>(p.y + 240)), expected, 3))
                << p.x << ", " << p.y;
        }
    }
}

TEST_F(StickerTest, aNodeFarOutLeavesNothingOfTheFrontAndTheBackMirroredAway) {
    // A 250-unit sheet with its node at (-450, -450): the fold line lies wholly outside the sheet.
    auto small = paint(250, 250, FRONT);
    auto sticker = std::make_shared<Sticker>(small);
    sticker->animationNode->setPosition(-450, -450);
    const Point at{700, 700};
    const kit::Bitmap pixels = draw(*sticker, 1000, at);
    EXPECT_EQ(painter->statistics().quads, 1);
    for (const Point p : {Point{10, 10}, Point{125, 125}, Point{240, 240}}) {
        EXPECT_TRUE(isNear(pixel(pixels, static_cast<int>(at.x + p.x), static_cast<int>(at.y + p.y)), 0));
    }
    // The sheet's mirror image lies around (-525, -525), pale.
    const std::uint32_t mirrored = pixel(pixels, static_cast<int>(at.x - 525), static_cast<int>(at.y - 525));
    EXPECT_EQ(mirrored >> 24, 0xFFu);
    EXPECT_GE((mirrored >> 16) & 0xFF, 0x7Fu);
}

TEST_F(StickerTest, boundsAreTheWholeFrontWhateverTheFold) {
    auto sticker = std::make_shared<Sticker>(front);
    sticker->animationNode->setPosition(-4, 4);
    draw(*sticker, SIDE);
    auto holder = std::make_shared<kit::Sprite>();
    holder->addChild(sticker);
    sticker->setPosition(10, 20);
    // The front's quad holds the last cut it drew; the bounds still cover the sheet, and not the back face.
    ASSERT_TRUE(sticker->content()->isClipped());
    const kit::Rectangle bounds = sticker->getBounds(holder.get());
    EXPECT_DOUBLE_EQ(bounds.x, 10);
    EXPECT_DOUBLE_EQ(bounds.y, 20);
    EXPECT_DOUBLE_EQ(bounds.width, SIDE);
    EXPECT_DOUBLE_EQ(bounds.height, SIDE);
}

TEST_F(StickerTest, theNodeIsInvisibleAndEverySetOfItsCoordinatesMovesTheFold) {
    auto sticker = std::make_shared<Sticker>(front);
    const auto& node = *sticker->animationNode;
    EXPECT_FALSE(node.visible());
    EXPECT_FALSE(node.touchable());
    int moves = 0;
    const auto counter = kit::Listener::fromFunction([&](kit::Event&) { ++moves; });
    sticker->animationNode->addEventListener(pelk::StickerAnimNodeEvent::MOVED, counter);
    sticker->animationNode->setPosition(-4, 4);
    EXPECT_EQ(moves, 2);

    // Two tweens, one per coordinate, each step moving the fold: a peel from (-400, -400) onto the sheet.
    kit::Juggler juggler;
    sticker->animationNode->setPosition(-400, -400);
    juggler.tween(sticker->animationNode, 2.5, {{"x", 0}}, kit::Transitions::EASE_OUT);
    juggler.tween(sticker->animationNode, 2.175, {{"y", 0}}, kit::Transitions::EASE_OUT);
    juggler.advanceTime(1);
    EXPECT_NEAR(sticker->currentFlipDist(),
                std::hypot(160, 160) - std::hypot(sticker->animationNode->x(), sticker->animationNode->y()), 1e-9);
    juggler.advanceTime(2);
    EXPECT_EQ(sticker->animationNode->x(), 0);
    EXPECT_DOUBLE_EQ(sticker->currentFlipDist(), std::hypot(160, 160));

    // A disposed sticker no longer follows its node.
    sticker->dispose();
    sticker->animationNode->setX(-10);
    EXPECT_DOUBLE_EQ(sticker->currentFlipDist(), std::hypot(160, 160));
}

TEST_F(StickerTest, writesTheResultStickerHalfPeeledAtBothPhoneSizes) {
    auto bitmap =
        kit::Bitmap::load(std::string(PELK_SOURCE_DIR) + "/assets/textures_png/1x/roundStickers_perfectGold.png");
    ASSERT_TRUE(bitmap);
    auto round = kit::Texture::fromBitmap(*bitmap);
    for (const double height : {960.0, 1136.0}) {
        SCOPED_TRACE(height);
        auto sticker = std::make_shared<Sticker>(round);
        // Peeling on from the top left, a little past half-way: the lower-right part still lies turned over.
        sticker->animationNode->setPosition(-110, -110);
        sticker->setPosition(320 - 125, height / 2 - 125);
        auto screen = std::make_shared<kit::Sprite>();
        screen->addChild(std::make_shared<kit::Quad>(640, height, 0x2E2A30));
        screen->addChild(sticker);
        auto picture = kit::RenderTexture::create(640, height, false);
        picture->draw(*screen);
        const kit::Bitmap pixels = picture->readPixels();

        // The lifted corner shows the table; the flap over the sheet is paler than the sheet beside it.
        const auto at = [&](double x, double y) {
            return pixel(pixels, static_cast<int>(320 - 125 + x), static_cast<int>(height / 2 - 125 + y));
        };
        EXPECT_TRUE(isNear(at(240, 240), 0xFF2E2A30));
        const auto brightness = [](std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
        EXPECT_GT(brightness(at(150, 100)), brightness(at(60, 60)));

        const std::string name = "sticker_half_peeled_640x" + std::to_string(static_cast<int>(height)) + ".png";
        EXPECT_TRUE(pelk::testing::saveScreenshot(pixels, name));
    }
}

}  // namespace
