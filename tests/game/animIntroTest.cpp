/*
 * Seeks the intro clip to chosen frames instead of playing it, then checks the frame it reports,
 * the completion events it raises and the pixels it draws. The drawing test shares one clip and
 * one canvas across its frames: each picture is made by seeking, clearing, drawing and reading
 * back, and is then sampled at the centres of a four by four grid of cells.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/animIntro.h"
#include "kit/events/Event.h"
#include "kit/events/Listener.h"
#include "kit/display/Point.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"

namespace {

using pelk::animIntro;

TEST(animIntro, itsScriptFrameRaisesCompleteOnceAndKeepsTheEvent) {
    auto clip = std::make_shared<animIntro>();
    int completions = 0;
    auto listener = kit::Listener::fromFunction([&](kit::Event&) { ++completions; });
    clip->addEventListener(kit::Event::COMPLETE, listener);
    EXPECT_EQ(clip->totalFrames(), 335);
    EXPECT_EQ(clip->currentFrame(), 1);

    // The last number is the running total of events. A request for 0 is held to frame 1 and one
    // for 900 to 335. Staying on 335 raises nothing more, but going back to 10 and then asking for
    // 400 reaches 335 afresh and lifts the total from 1 to 2.
    const struct {
        int asked;
        int shown;
        int completions;
    } steps[] = {{0, 1, 0}, {200, 200, 0}, {334, 334, 0}, {335, 335, 1}, {335, 335, 1}, {900, 335, 1}, {10, 10, 1},
                 {400, 335, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked);
        clip->gotoAndStop(step.asked);
        EXPECT_EQ(clip->currentFrame(), step.shown);
        EXPECT_EQ(completions, step.completions);
    }
    ASSERT_NE(clip->doneEvent, nullptr);
    EXPECT_EQ(clip->doneEvent->type(), kit::Event::COMPLETE);
}

class animIntroDrawing : public kit::testing::GlTest {
protected:
    // The clip at half size in a canvas of half its 768-unit stage.
    kit::Bitmap drawn(int frame) {
        clip->gotoAndStop(frame);
        // The canvas is reused, so without this the opaque cells of frame 245 would still show
        // when frame 335 is checked for bare ones.
        canvas->clear();
        canvas->draw(*clip);
        return canvas->readPixels();
    }
    static kit::Point cellCentre(int row, int column) {
        // Indices 0 to 3 have their middle at 1.5, so column 0 lies one and a half cells left of
        // the square's centre. With a side of 400 that is 150 units, or 75 canvas pixels once
        // halved for the clip's scale.
        const double cell = animIntro::SQUARE_SIDE / 4;
        return {(animIntro::SQUARE_CENTRE_X + (column - 1.5) * cell) / 2,
                (animIntro::SQUARE_CENTRE_Y + (row - 1.5) * cell) / 2};
    }

    void SetUp() override {
        GlTest::SetUp();
        canvas = kit::RenderTexture::create(384, 300, true, 1);
        clip->setScale(0.5);
    }

    std::shared_ptr<animIntro> clip = std::make_shared<animIntro>();
    std::shared_ptr<kit::RenderTexture> canvas;
};

TEST_F(animIntroDrawing, theSheetsComeInSettleIntoTheTitleSquareAndFoldAway) {
    const kit::Bitmap first = drawn(1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const kit::Point p = cellCentre(row, column);
            // The top byte of a pixel is its alpha: 0 is fully transparent and 0xFF opaque.
            EXPECT_EQ(first.pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)) >> 24, 0u) << row << column;
        }
    }
    // At rest every cell shows its paper, opaque, in the title square's diagonal bands.
    const kit::Bitmap rest = drawn(245);
    // The top left cell serves as the reference, so no exact shade is fixed here.
    const std::uint32_t yellow = rest.pixelAt(static_cast<int>(cellCentre(0, 0).x), static_cast<int>(cellCentre(0, 0).y));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const kit::Point p = cellCentre(row, column);
            const std::uint32_t colour = rest.pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_EQ(colour >> 24, 0xFFu) << row << column;
            // The colours run in bands: yellow wherever row and column add up to a multiple of four.
            if ((row + column) % 4 == 0) {
                EXPECT_TRUE(kit::testing::isNear(colour, yellow, 24)) << row << column;
            }
        }
    }
    // Without a cell that must differ, a square of one plain colour would pass the loop above.
    EXPECT_FALSE(kit::testing::isNear(
        rest.pixelAt(static_cast<int>(cellCentre(0, 1).x), static_cast<int>(cellCentre(0, 1).y)), yellow, 24));
    // The script frame leaves the table bare for the title sticker.
    const kit::Bitmap last = drawn(335);
    for (int row = 0; row < 4; ++row) {
        const kit::Point p = cellCentre(row, row);
        EXPECT_EQ(last.pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)) >> 24, 0u) << row;
    }
}

}  // namespace
