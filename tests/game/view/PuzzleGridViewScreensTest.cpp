#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTestSupport.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleGridTransitionView.h"
#include "game/view/PuzzleGridView.h"
#include "kit/anim/Juggler.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {
namespace {

std::filesystem::path assetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

// The shipped interface textures and theme atlases, loaded by the game's own managers on a hand-driven clock, and
// a shipped puzzle played on the grid view as the puzzle screen places it on the two phone sizes.
class PuzzleGridViewScreens : public kit::testing::GlTest {
protected:
    void SetUp() override {
        kit::testing::GlTest::SetUp();
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        kit::Juggler::instance().purge();
        GridClockTest::setSeededRandom(7);
        previousAssets = Root::assets;
        // Quiet: the screen needs no sounds.
        GameState::instance().setEnabledSoundFX(false, false);
        kit::LogCapture quiet;
        auto assets = std::make_shared<VandrelAssetManager>(1);
        assets->enqueue({assetsDir() / "textures_png" / "1x", assetsDir() / "themes"});
        assets->loadQueue();
        pump();
        Root::assets = assets;
        ResManager::instance().clear();
        ResManager::instance().addDirectories({assetsDir() / "themeTextures_png"});
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();
    }
    void TearDown() override {
        kit::Juggler::instance().purge();
        kit::Random::setSource({});
        if (theme) theme->unloadAssets();
        ResManager::instance().clear();
        Root::assets = previousAssets;
        Root::renderCanvas.reset();
        GameState::instance().setEnabledSoundFX(true, false);
        loop.clear();
        loop.setClockSource(previousClock);
        kit::testing::GlTest::TearDown();
    }

    void pump() {
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    std::shared_ptr<PuzzleData> shippedPuzzle(const std::string& stage, const std::string& name,
                                              const std::string& themeName) {
        std::ifstream file(assetsDir() / "puzzles" / stage / (name + ".xml"));
        std::stringstream text;
        text << file.rdbuf();
        auto document = kit::XmlDocument::parse(text.str());
        auto puzzle = std::make_shared<PuzzleData>();
        EXPECT_TRUE(puzzle->initWithXML(document.root())) << name;
        puzzle->setTheme(themeName);
        theme = Root::assets->getTheme(themeName);
        EXPECT_TRUE(theme) << themeName;
        bool loaded = false;
        kit::LogCapture quiet;
        theme->loadAssets([&] { loaded = true; });
        pump();
        EXPECT_TRUE(loaded && theme->atlas) << themeName;
        return puzzle;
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

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
    std::shared_ptr<VandrelAssetManager> previousAssets;
    std::shared_ptr<ThemeData> theme;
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
    const auto folder = std::filesystem::path(PELK_SOURCE_DIR) / "build" / "screens";
    std::filesystem::create_directories(folder);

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
        // One press shadow too, on a cell of the colour it already has.
        const int pressed = (cell + 5 * 16 + 3) % 160;
        model->takeTurn(pressed % 16, pressed / 16, model->getStaticColourAt(pressed));
        for (int frame = 0; frame < 33; ++frame) kit::Juggler::instance().advanceTime(1.0 / 60);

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
        // Background, canvas, clips, the shadow, the clips started after it, and the two overlays.
        EXPECT_LE(painter->statistics().drawCalls, 7);
        const auto picture = target->readPixels();
        EXPECT_TRUE(picture.savePng((folder / (std::string("grid_mid_move_") + screen.name + ".png")).string()));
        model->dispose();
    }
}

}  // namespace
}  // namespace pelk::test
