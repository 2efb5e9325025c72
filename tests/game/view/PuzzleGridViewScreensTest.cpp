#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <numbers>
#include <set>

#include "game/model/GridPuzzleModel.h"
#include "game/scenes/Root.h"
#include "game/view/PuzzleGridTransitionView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/Screenshots.h"
#include "game/view/ShippedScreenSupport.h"
#include "kit/anim/Juggler.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/RenderTexture.h"

namespace pelk::test {
namespace {

// A shipped puzzle played on the grid view as the puzzle screen places it on the two phone sizes.
class PuzzleGridViewScreens : public ShippedScreenTest {
protected:
    void SetUp() override {
        ShippedScreenTest::SetUp();
        loadAssets({shippedAssetsDir() / "textures_png" / "1x", shippedAssetsDir() / "themes"});
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();
    }

    // The cell nearest the grid's middle whose four neighbours all share its colour, so that a move there
    // folds in every direction.
    static int cellWithFourLikeNeighbours(const GridModel& model) {
        int best = -1;
        double bestDistance = 1e9;
        for (int cell = 0; cell < 160; ++cell) {
            const int colour = model.getStaticColourAt(cell);
            bool allLike = colour != 0;
            for (int direction = 1; direction <= 4 && allLike; ++direction) {
                const int next = model.neighbourOf(cell, direction);
                allLike = next >= 0 && model.getStaticColourAt(next) == colour;
            }
            const double distance = std::hypot(cell % 16 - 7.5, cell / 16 - 4.5);
            if (allLike && distance < bestDistance) {
                best = cell;
                bestDistance = distance;
            }
        }
        return best;
    }

};

TEST_F(PuzzleGridViewScreens, gridMidMoveWithRunningClipsAtBothPhoneSizes) {
    // The "grid" item of each phone set: position, layout units per cell, a quarter turn.
    struct Screen {
        const char* name;
        double height;
        double gridY;
        double cellSize;
    };
    const Screen screens[] = {{"640x960", 960, 848, 53}, {"640x1136", 1136, 1024, 64}};
    const auto folder = pelk::testing::screenshotFolder();

    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        kit::Juggler::instance().purge();
        auto model = std::make_shared<GridPuzzleModel>();
        model->initWithData(shippedPuzzle("B", "SBL3_Diag", "theme2"));
        auto view = std::make_shared<PuzzleGridView>();
        view->setModel(model);
        view->setPosition(0, screen.gridY);
        view->setScale(screen.cellSize);
        view->setRotation(-std::numbers::pi / 2);

        const int cell = cellWithFourLikeNeighbours(*model);
        ASSERT_GE(cell, 0);
        const int old = model->getStaticColourAt(cell);
        ASSERT_TRUE(model->takeTurn(cell % 16, cell / 16, old % 4 + 1));
        for (int frame = 0; frame < 28; ++frame) kit::Juggler::instance().advanceTime(1.0 / 60);
        // One press shadow too, on a cell of the colour it already has, pressed late enough to be caught near
        // its deepest.
        const int pressed = (cell + 5 * 16 + 3) % 160;
        model->takeTurn(pressed % 16, pressed / 16, model->getStaticColourAt(pressed));
        for (int frame = 0; frame < 5; ++frame) kit::Juggler::instance().advanceTime(1.0 / 60);

        std::set<double> turns;
        for (const auto& child : view->transitionContainer()->children()) {
            if (auto clip = std::dynamic_pointer_cast<PuzzleGridTransitionView>(child)) {
                turns.insert(std::round(clip->clip()->rotation() * 1000));
            }
        }
        EXPECT_EQ(turns.size(), 4u) << "a clip in each direction";

        auto stage = std::make_shared<kit::Sprite>();
        stage->addChild(std::make_shared<kit::Quad>(640, screen.height, 0x2A2622));
        stage->addChild(view);
        auto target = kit::RenderTexture::create(640, screen.height, false);
        painter->resetStatistics();
        target->draw(*stage);
        // Background, canvas, clips, the shadow and the two overlays.
        EXPECT_LE(painter->statistics().drawCalls, 7);
        const auto picture = target->readPixels();
        EXPECT_TRUE(picture.savePng((folder / (std::string("grid_mid_move_") + screen.name + ".png")).string()));
        model->dispose();
    }
}

}  // namespace
}  // namespace pelk::test
