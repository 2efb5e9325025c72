/*
 * Builds the hint overlay from a palette point and a grid point, steps the shared animation clock
 * by hand, and checks where the arrow's parts end up, the order in which they appear, which
 * touches they take, and what disposal stops. The overlay finds its textures and layout through
 * the global asset manager, so the fixture puts a small one in place before any overlay is made
 * and restores the previous one afterwards. The layout decides which axis the arrow follows first.
 * Sizes, offsets and speed are fixed here, so the expected coordinates can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/data/LayoutData.h"
#include "game/events/HintEvent.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/HintOverlay.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/input/TouchEvent.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/xml/XmlDocument.h"

namespace {

using pelk::HintOverlay;
using pelk::Root;
using std::numbers::pi;

// The art's sizes: palette circle 110, grid circle 90, head 44 × 56.
constexpr double WP = 110, WG = 90, HEAD_W = 44, HA = 56, B = 10;

// The palette stands beside the grid (across first) or under it (up first).
constexpr const char* MID_LAYOUT = R"(<LayoutData name="HintOverlay">
    <item name="palletCircle" x="50"/><item name="gridCircle"/><item name="arrowBar" width="10"/>
    <item name="arrowHead"/><item name="arrowXFirst"/><item name="arrowSpeed" width="500"/></LayoutData>)";
// Differs from the layout above in two ways: the palette circle is offset down instead of right,
// and the arrowYFirst item replaces arrowXFirst. That item has no values; its presence makes the
// choice. The speed, in points per second, is carried by a width attribute.
constexpr const char* TALL_LAYOUT = R"(<LayoutData name="HintOverlay">
    <item name="palletCircle" y="55"/><item name="gridCircle"/><item name="arrowBar" width="10"/>
    <item name="arrowHead"/><item name="arrowYFirst"/><item name="arrowSpeed" width="500"/></LayoutData>)";

// One bitmap pixel becomes one point, so the texture's size is the size the geometry checks count
// on; fractions of a pixel are cut off.
std::shared_ptr<kit::Texture> solid(double width, double height, std::uint32_t argb) {
    kit::Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) bitmap.setPixel(x, y, argb);
    }
    return kit::Texture::fromBitmap(bitmap);
}

class HintOverlayTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        // The GL fixture comes first because the textures below are uploaded as they are made.
        GlTest::SetUp();
        // The juggler is one for the whole process; tweens left by an earlier test would run along
        // and spoil the count of what remains on it.
        juggler.purge();
        previousAssets = Root::assets;
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        // Each part has its own colour, so a single pixel tells which one was drawn.
        assets->addTexture("hintIconHollow1", solid(WP, WP, 0xFF00C000));
        assets->addTexture("hintIconHollow2", solid(WG, WG, 0xFF0000C0));
        assets->addTexture("hintArrow", solid(HEAD_W, HA, 0xFFC00000));
        Root::assets = assets;
        useLayout(MID_LAYOUT);
    }
    void TearDown() override {
        // Tweens go before the assets are switched back, so none started by the test lives on into
        // the next one.
        juggler.purge();
        Root::assets = previousAssets;
        GlTest::TearDown();
    }
    // Stores the layout under the one name the overlay looks up, so a later call replaces the
    // earlier layout. It has to come before the overlay is built.
    void useLayout(const char* xml) {
        auto layout = std::make_shared<pelk::LayoutData>();
        const auto doc = kit::XmlDocument::parse(xml);
        ASSERT_TRUE(layout->initWithXML(doc.root()));
        assets->addLayout(HintOverlay::LAYOUT, layout);
    }
    // Frames of 1/100 s.
    void advance(double seconds) {
        // Rounding keeps the frame count whole: a difference of two step times meant as 0.16 can
        // come out slightly smaller, and cutting it off would lose the sixteenth frame.
        for (int i = 0, steps = static_cast<int>(std::lround(seconds * 100)); i < steps; ++i) {
            juggler.advanceTime(0.01);
        }
    }

    // Where a point of a part lies in the overlay.
    static kit::Point at(const HintOverlay& overlay, const kit::DisplayObject& part, kit::Point local) {
        return part.getTransformationMatrix(&overlay).transformPoint(local);
    }
    // The art points up, so the tip is the middle of the head's top edge, and a rotation of 0
    // means up.
    static kit::Point headTip(const HintOverlay& overlay) {
        return at(overlay, *overlay.arrowHead(), {HEAD_W / 2, 0});
    }
    // A grown leg's two ends, on its centre line.
    static std::pair<kit::Point, kit::Point> legEnds(const HintOverlay& overlay, const kit::Quad& leg) {
        // The quad's own length, before scaling; the leg grows by its scaleX, which enters through
        // the transformation. On a leg still growing the second point is therefore its present
        // end.
        const double length = leg.vertexPosition(1).x;
        return {at(overlay, leg, {0, B / 2}), at(overlay, leg, {length, B / 2})};
    }

    kit::Juggler& juggler = kit::Juggler::instance();
    std::shared_ptr<pelk::VandrelAssetManager> assets;
    std::shared_ptr<pelk::VandrelAssetManager> previousAssets;
};

void expectPoint(const kit::Point& actual, double x, double y, const char* what) {
    EXPECT_NEAR(actual.x, x, 1e-6) << what;
    EXPECT_NEAR(actual.y, y, 1e-6) << what;
}

TEST_F(HintOverlayTest, besideTheGridTheArrowRunsAcrossThenUpOrDownUnlessTheCellIsLevel) {
    // The palette point at the strip's edge; the circle's centre lies 50 further right, at (580, 400).
    const kit::Point start{530, 400};
    struct Case {
        const char* label;
        double gridY;
        bool isElbow;
        // Read for elbows alone; the straight cases hold 0 as a filler.
        double headRotation;
    };
    // A second leg needs h_a + b + w_g / 2 = 111 of height.
    const Case cases[] = {
        {"level", 420, false, 0},
        {"just too close for an elbow", 400 - 110.9, false, 0},
        {"just far enough", 400 - 111, true, 0},
        {"above: the head points up", 150, true, 0},
        {"below: the head points down", 700, true, pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const kit::Point g{300, c.gridY};
        auto overlay = std::make_shared<HintOverlay>(start, g);
        // Longer than any of these sequences: the longest path here, 280 across and 300 down,
        // takes 1.16 s to grow, and the waits and fades add about two seconds.
        advance(5);
        // Has to stop the test on a mismatch, because the elbow branch goes on to use leg 2, which
        // a straight arrow does not have.
        ASSERT_EQ(overlay->isElbow(), c.isElbow);
        expectPoint({overlay->palletCircle()->x(), overlay->palletCircle()->y()}, 580, 400, "palette circle");
        expectPoint(at(*overlay, *overlay->gridCircle(), {WG / 2, WG / 2}), g.x, g.y, "grid circle's centre");
        const auto [from1, to1] = legEnds(*overlay, *overlay->leg1());
        if (c.isElbow) {
            EXPECT_NEAR(overlay->arrowHead()->rotation(), c.headRotation, 1e-9);
            expectPoint(from1, 580 - WP / 2 - B, 400, "leg 1 starts a bar's width off the palette circle");
            // With the cell at x 300 the leg runs from 515 to 295, across the full width of leg 2,
            // so the corner is filled.
            expectPoint(to1, g.x - B / 2, 400, "and ends at leg 2's far edge");
            const bool isUp = g.y < 400;
            const auto [from2, to2] = legEnds(*overlay, *overlay->leg2());
            expectPoint(from2, g.x, isUp ? 400 - B / 2 : 400 + B / 2, "leg 2 leaves leg 1's edge");
            // Leg 2 never runs backwards: where it would, it has no length and the head stands on leg 1.
            const double end = isUp ? std::min(g.y + WP / 2 + HA, 400 - B / 2) : g.y - WP / 2 - HA;
            // For the cell at 150 the end is 150 + 55 + 56 = 261. For the one at 289 the same sum
            // gives 400, past leg 1's edge at 395, so the end is held at 395 and the leg has no
            // length.
            expectPoint(to2, g.x, end, "leg 2 stops a head short of the cell");
            // The head is 56 long and its tip lies 55.25 from the cell's centre, so its base
            // reaches 111.25 and overlaps the leg's end at 111 by a quarter of a point.
            expectPoint(headTip(*overlay), g.x, isUp ? g.y + WP / 2 + 0.25 : g.y - WP / 2 - 0.25, "head's tip");
        } else {
            EXPECT_FALSE(overlay->leg2());
            // The straight leg leaves the palette circle's edge towards the cell; the head's tip comes 45.25 short.
            const double theta = std::atan2(400 - g.y, 580 - g.x);
            const double length = std::hypot(580 - g.x, 400 - g.y);
            // The angle is taken from the cell towards the palette circle, so both parts are
            // negated to point along the arrow.
            const kit::Point u{-std::cos(theta), -std::sin(theta)};
            expectPoint(from1, 580 + u.x * WP / 2, 400 + u.y * WP / 2, "straight leg's start");
            // For the level cell the centres are about 280.71 apart, which leaves 280.71 - 56 - 45
            // - 55 = 124.71 for the leg.
            const double legLength = length - HA - WG / 2 - WP / 2;
            expectPoint(to1, 580 + u.x * (WP / 2 + legLength), 400 + u.y * (WP / 2 + legLength), "its end");
            expectPoint(headTip(*overlay), g.x - u.x * (WG / 2 + 0.25), g.y - u.y * (WG / 2 + 0.25), "head's tip");
        }
        overlay->dispose();
    }
}

TEST_F(HintOverlayTest, underTheGridTheArrowRisesFirstAndTurnsAlongTheCellsRow) {
    // Replaces the layout that SetUp installed, before the overlays below read it.
    useLayout(TALL_LAYOUT);
    // The palette point on the strip's edge; the circle 55 below it, at (160, 1079).
    const kit::Point start{160, 1024};
    struct Case {
        const char* label;
        double gridX;
        double headRotation;
    };
    const Case cases[] = {
        {"cell to the right: the head points right", 400, pi / 2},
        {"cell to the left: the head points left", 20, -pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const kit::Point g{c.gridX, 600};
        auto overlay = std::make_shared<HintOverlay>(start, g);
        advance(5);
        ASSERT_TRUE(overlay->isElbow());
        EXPECT_NEAR(overlay->arrowHead()->rotation(), c.headRotation, 1e-9);
        const auto [from1, to1] = legEnds(*overlay, *overlay->leg1());
        expectPoint(from1, 160, 1079 - WP / 2 - B, "leg 1 rises from above the palette circle");
        // Leg 1 goes from 1014 up to 595, past the row's centre line at 600 by half a bar, which
        // fills the corner.
        expectPoint(to1, 160, 600 - B / 2, "to leg 2's far edge");
        const bool isRight = g.x > 160;
        const auto [from2, to2] = legEnds(*overlay, *overlay->leg2());
        expectPoint(from2, isRight ? 160 + B / 2 : 160 - B / 2, 600, "leg 2 leaves leg 1's side");
        // For the cell at 400 the leg runs from 165 to 289; for the one at 20 it runs from 155 to
        // 131.
        expectPoint(to2, isRight ? g.x - WP / 2 - HA : g.x + WP / 2 + HA, 600, "and stops a head short");
        expectPoint(headTip(*overlay), isRight ? g.x - WP / 2 - 0.25 : g.x + WP / 2 + 0.25, 600, "head's tip");
        overlay->dispose();
    }
}

// Each chained tween starts on the frame after the one that ended the previous, so the checks below stay a few
// frames clear of every change.
constexpr double PART = -2;  // strictly between nothing and full
// Marks a value the step does not look at. NaN equals nothing, itself included, so it has to be
// found with isnan.
const double ANY = std::nan("");

void expectState(double actual, double expected, const char* what) {
    // Comes first because a NaN would fail every comparison below.
    if (std::isnan(expected)) return;
    if (expected == PART) {
        EXPECT_GT(actual, 0) << what;
        // The small margin keeps a tween that has just finished from counting as under way.
        EXPECT_LT(actual, 1 - 1e-9) << what;
    } else {
        // Nothing and full are end states and must be met exactly; a value in mid-tween depends on
        // the frame it is read in and gets a tolerance of 0.1.
        EXPECT_NEAR(actual, expected, expected == 0 || expected == 1 ? 1e-9 : 0.1) << what;
    }
}

TEST_F(HintOverlayTest, thePartsAppearOneAfterAnotherAfterTheDelay) {
    struct Step {
        // Seconds since the overlay was made, not since the step before.
        double time;
        // Leg 2 has a shown flag of its own, because it stays invisible until leg 1 is complete.
        double palletAlpha, leg1Scale, leg2Scale, leg2Shown, headAlpha, gridAlpha;
    };
    struct Case {
        const char* label;
        kit::Point end;
        double delay;
        std::vector<Step> steps;
    };
    // Across 280 and up 250 at 500 a second: leg 1 grows for 0.56 s, leg 2 for 0.5 s. The straight arrow (280
    // across, 20 down) grows over the sum of both axes, 0.6 s.
    const Case cases[] = {
        {"elbow, delay 0.5",
         {300, 150},
         0.5,
         {{1.29, 0, 0, 0, 0, 0, 0},
          {1.45, 0.5, 0, 0, 0, 0, 0},
          {2.05, 1, 0, 0, 0, 0, 0},
          {2.38, 1, 0.5, 0, 0, 0, 0},
          {2.64, 1, PART, 0, 0, 0, 0},
          {2.92, 1, 1, PART, 1, 0, 0},
          {3.22, 1, 1, 1, 1, PART, 0},
          {3.32, 1, 1, 1, 1, ANY, 0},
          {3.58, 1, 1, 1, 1, 1, PART},
          {3.9, 1, 1, 1, 1, 1, 1}}},
        {"straight, no delay",
         {300, 420},
         0,
         {{0.79, 0, 0, ANY, ANY, 0, 0},
          {1.2, 1, 0, ANY, ANY, 0, 0},
          {1.9, 1, 0.5, ANY, ANY, 0, 0},
          {2.17, 1, PART, ANY, ANY, 0, 0},
          {2.25, 1, 1, ANY, ANY, PART, 0},
          {2.6, 1, 1, ANY, ANY, 1, PART},
          {2.9, 1, 1, ANY, ANY, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        juggler.purge();
        auto overlay = std::make_shared<HintOverlay>(kit::Point{530, 400}, c.end, c.delay);
        // A first row without a value for leg 2 marks a straight arrow, and then the leg must not
        // exist at all.
        EXPECT_EQ(overlay->leg2() != nullptr, !std::isnan(c.steps.front().leg2Scale));
        double now = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.time);
            // Only the time since the last step is added, as the table's times are absolute.
            advance(s.time - now);
            now = s.time;
            expectState(overlay->palletCircle()->alpha(), s.palletAlpha, "palette circle");
            expectState(overlay->leg1()->scaleX(), s.leg1Scale, "leg 1");
            if (overlay->leg2()) {
                expectState(overlay->leg2()->scaleX(), s.leg2Scale, "leg 2");
                expectState(overlay->leg2()->visible() ? 1 : 0, s.leg2Shown, "leg 2 shown");
            }
            expectState(overlay->arrowHead()->alpha(), s.headAlpha, "head");
            expectState(overlay->gridCircle()->alpha(), s.gridAlpha, "grid circle");
        }
        overlay->dispose();
    }
}

TEST_F(HintOverlayTest, onlyATouchBeginningOnTheGridCircleAsksForTheMoveEvenBeforeItShows) {
    kit::Stage stage(640, 960);
    kit::TouchProcessor touches(stage);
    // Covers the whole stage behind the overlay and counts the touches that the overlay lets
    // through.
    auto below = std::make_shared<kit::Quad>(640, 960);
    int touchesBelow = 0;
    below->addEventListener(kit::TouchEvent::TOUCH, kit::Listener::fromFunction([&](kit::Event& event) {
                                // Asks for the beginning phase alone, so the move and the end of a
                                // tap add nothing and one tap counts once.
                                touchesBelow += static_cast<kit::TouchEvent&>(event).getTouch(below.get(),
                                                                                               kit::Touch::BEGAN)
                                                    ? 1
                                                    : 0;
                            }));
    stage.addChild(below);
    auto overlay = std::make_shared<HintOverlay>(kit::Point{530, 400}, kit::Point{300, 150});
    stage.addChild(overlay);
    int moves = 0;
    overlay->addEventListener(pelk::HintEvent::DO_MOVE, kit::Listener::fromFunction([&](kit::Event&) { ++moves; }));
    const auto tap = [&](kit::Point point) {
        touches.enqueue(1, kit::Touch::BEGAN, point.x, point.y);
        // The move and the end belong to the test: if they too asked for the move, one tap would
        // count more than once.
        touches.enqueue(1, kit::Touch::MOVED, point.x + 1, point.y);
        touches.enqueue(1, kit::Touch::ENDED, point.x + 1, point.y);
    };

    // No time has passed, so the circle is still fully transparent when it takes the first tap.
    ASSERT_EQ(overlay->gridCircle()->alpha(), 0);
    tap({300, 150});
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(touchesBelow, 0);

    advance(5);
    // The palette circle, the middle of each leg and the head let the touch through.
    for (kit::Point point : {kit::Point{580, 400}, kit::Point{400, 400}, kit::Point{300, 300},
                             at(*overlay, *overlay->arrowHead(), {HEAD_W / 2, HA / 2})}) {
        SCOPED_TRACE(point.x);
        // The finished leg 1 lies on y 400 from x 515 to 295 and leg 2 on x 300 from y 395 to 261,
        // so the fixed points fall well inside them.
        tap(point);
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(touchesBelow, 4);
    // About 28 from the circle's centre, inside its radius of 45, so the touch need not be exact.
    tap({320, 170});
    EXPECT_EQ(moves, 2);
    overlay->dispose();
    stage.removeChildren();
}

TEST_F(HintOverlayTest, disposingMidwayStopsWhatRemainsAndAGoneOverlayIsNeverTouched) {
    auto overlay = std::make_shared<HintOverlay>(kit::Point{530, 400}, kit::Point{300, 150});
    advance(1.9);
    const double grown = overlay->leg1()->scaleX();
    // Leg 1 must be caught while growing; at 0 or 1 it would stand still anyway and the check
    // after dispose would prove nothing.
    ASSERT_GT(grown, 0);
    ASSERT_LT(grown, 1);
    overlay->dispose();
    advance(5);
    // Equal to the last bit, since no further frame may reach the leg.
    EXPECT_EQ(overlay->leg1()->scaleX(), grown);
    EXPECT_FALSE(overlay->leg2()->visible());
    EXPECT_EQ(overlay->arrowHead()->alpha(), 0);
    EXPECT_EQ(overlay->gridCircle()->alpha(), 0);
    // The clock was emptied in SetUp, so anything left on it would come from this overlay.
    EXPECT_EQ(juggler.size(), 0u);

    // Dropped without dispose at each stage of its sequence, the overlay leaves nothing on the clock that runs.
    for (double when : {0.5, 1.0, 1.9, 2.6, 2.9, 3.3}) {
        SCOPED_TRACE(when);
        auto dropped = std::make_shared<HintOverlay>(kit::Point{530, 400}, kit::Point{300, 150});
        // The moments range from before the palette circle appears, through the growth of both
        // legs, to the last parts.
        advance(when);
        dropped.reset();
        // Runs the clock past the end of the whole sequence, so a tween or callback still holding
        // on to the dropped overlay would get its turn here.
        advance(5);
    }
}

TEST_F(HintOverlayTest, theFinishedArrowDrawsItsBarsInWhite) {
    auto overlay = std::make_shared<HintOverlay>(kit::Point{530, 400}, kit::Point{300, 150});
    advance(5);
    auto picture = kit::RenderTexture::create(640, 960, false);
    picture->draw(*overlay);
    const kit::Bitmap pixels = picture->readPixels();
    EXPECT_EQ(pixel(pixels, 400, 400), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(pixels, 300, 300), 0xFFFFFFFFu);
    // Leg 1 is 10 thick and covers y 395 to 405, so 420 lies beside it and stays transparent.
    EXPECT_EQ(pixel(pixels, 400, 420), 0u);
    // The circles keep their texture's colour.
    EXPECT_EQ(pixel(pixels, 300, 150), 0xFF0000C0u);
    EXPECT_EQ(pixel(pixels, 580, 400), 0xFF00C000u);
    overlay->dispose();
}

}  // namespace
