#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/PuzzleData.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/ScreenshotSupport.h"
#include "game/view/ShippedScreenSupport.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/Sprite.h"
#include "kit/render/Bitmap.h"
#include "kit/render/RenderTexture.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {
namespace {

std::shared_ptr<LayoutDataAuto> parseAuto(std::string_view text) {
    auto document = kit::XmlDocument::parse(text);
    auto layout = std::make_shared<LayoutDataAuto>();
    EXPECT_TRUE(layout->initWithXML(document.root()));
    return layout;
}

struct Screen {
    const char* name;
    double height;
    bool isTall;
};
constexpr Screen SCREENS[] = {{"640x960", 960, false}, {"640x1136", 1136, true}};

// The puzzle screen as the game builds it on the two phone sizes: the shipped interface art, theme atlases, fixed
// layouts of the set and the built-in automatic layout, the interface fonts, and a shipped puzzle in play.
class PuzzleAreaViewScreens : public ShippedScreenTest {
protected:
    void SetUp() override {
        ShippedScreenTest::SetUp();
        Root::registerFonts();
    }
    void TearDown() override {
        if (view) view->dispose();
        view.reset();
        if (model) model->dispose();
        AutoSizer::instance().setCurrentLayout(nullptr);
        Constants::autoSize = autoSize;
        Constants::layoutWidth = layoutWidth;
        Constants::layoutHeight = layoutHeight;
        ShippedScreenTest::TearDown();
    }

    static void frames(double seconds) {
        for (double done = 0; done < seconds; done += 1.0 / 60) kit::Juggler::instance().advanceTime(1.0 / 60);
    }
    // Loads the art and the screen's layout set, sizes the stage and makes its automatic layout current.
    void useScreen(const Screen& screen) {
        std::vector<VandrelAssetManager::Asset> folders = {shippedAssetsDir() / "textures_png" / "1x",
                                                           shippedAssetsDir() / "themes",
                                                           shippedAssetsDir() / "layouts" / "iphone"};
        if (screen.isTall) folders.push_back(shippedAssetsDir() / "layouts" / "iphone5");
        loadAssets(folders);
        Root::renderCanvas.reset();
        Constants::layoutWidth = 640;
        Constants::layoutHeight = static_cast<int>(screen.height);
        Root::makeRenderCanvas();
        Constants::autoSize = screen.isTall ? "tall" : "mid";
        AutoSizer::instance().setCurrentLayout(nullptr);
        {
            kit::LogCapture quiet;
            AutoSizer::instance().onResize();
        }
        AutoSizer::instance().setCurrentLayout(
            parseAuto(screen.isTall ? Root::LayoutDataAutoTallXML : Root::LayoutDataAutoMidXML));
    }
    // A shipped puzzle opened as the controllers open it: grid and palette bound, target gold, one move made and
    // its folds run out, the bar slid in and the palette risen. While a puzzle is open the menu scene's black
    // cover hides the root's background; a finished puzzle folds down over the background, shown again.
    void openPuzzle(const Screen& screen, bool isOverBackground, const char* stage = "B",
                    const char* name = "SBL3_Diag", const char* themeName = "theme2") {
        kit::Juggler::instance().purge();
        const auto puzzle = shippedPuzzle(stage, name, themeName);
        model = std::make_shared<GridPuzzleModel>();
        model->initWithData(puzzle);
        pallett = std::make_shared<PuzzlePallettModel>();
        pallett->initWithData(*puzzle);
        view = std::make_shared<PuzzleAreaView>();
        scene = std::make_shared<kit::Sprite>();
        // The root scene's background, stretched over the screen as its automatic item does.
        const auto bitmap = kit::Bitmap::load((shippedAssetsDir() / "embedded" / "Background.png").string());
        if (isOverBackground && bitmap) {
            auto backdrop = std::make_shared<kit::Image>(kit::Texture::fromBitmap(*bitmap));
            backdrop->setWidth(640);
            backdrop->setHeight(screen.height);
            scene->addChild(backdrop);
        }
        scene->addChild(view);
        view->setPuzzle(puzzle);
        view->gridView()->setModel(model);
        view->pallettView()->setModel(pallett);
        view->swapToTargetPrize(pelk::Prize::GOLD, puzzle->gold);
        view->setTurnCount(0);
        view->animIn();
        frames(0.5);
        pallett->pickupColour(2);
        model->takeTurn(0, 0, 2);
        view->setTurnCount(1);
        frames(3);
    }

    std::shared_ptr<GridPuzzleModel> model;
    std::shared_ptr<PuzzlePallettModel> pallett;
    std::shared_ptr<PuzzleAreaView> view;
    std::shared_ptr<kit::Sprite> scene;
    const std::optional<std::string> autoSize = Constants::autoSize;
    const int layoutWidth = Constants::layoutWidth;
    const int layoutHeight = Constants::layoutHeight;
};

// The buttons lie on the screen, and the whole screen looks as its reference.
TEST_F(PuzzleAreaViewScreens, puzzleScreenWithGridPaletteAndTopBarAtBothPhoneSizes) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        useScreen(screen);
        openPuzzle(screen, false);
        ASSERT_EQ(view->pallettView()->slots().size(), 4u);
        EXPECT_TRUE(view->menuSprite()->visible());
        const auto picture = saveScreenshot(*scene, 640, screen.height, 0xFF000000, std::string("puzzle_") + screen.name);
        // The buttons lie wholly on the screen (the mid bar's backing runs on past its lower edge).
        for (const auto* button : {view->hintButton().get(), view->resetButton().get(), view->homeButton().get()}) {
            const kit::Rectangle bounds = button->getBounds(nullptr);
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.right(), 640.5);
            EXPECT_LE(bounds.bottom(), screen.height + 0.5);
        }
        // The reference the screenshot script compares the key screens with.
        expectLikeReference(picture, std::filesystem::path(PELK_FIXTURES_DIR) / "screens" / "reference" /
                                         (std::string("puzzle_") + screen.name + ".png"));
        view->dispose();
        model->dispose();
    }
}

// The picked slot's folded corner leaves at least half of its colour in sight, on the four- and five-colour
// palettes of both sets: the slot's pixels are compared with the same slot unfolded.
TEST_F(PuzzleAreaViewScreens, theFoldedCornerLeavesHalfThePickedSlotsColourInSight) {
    struct Palette {
        const char* stage;
        const char* puzzle;
        const char* theme;
        std::size_t colours;
    };
    const Palette palettes[] = {{"B", "SBL3_Diag", "theme2", 4}, {"5C1", "S5C1L1_Diag1", "theme5Col", 5}};
    for (const Screen& screen : SCREENS) {
        useScreen(screen);
        for (const Palette& palette : palettes) {
            SCOPED_TRACE(std::string(screen.name) + ", " + palette.theme);
            openPuzzle(screen, false, palette.stage, palette.puzzle, palette.theme);
            ASSERT_EQ(view->pallettView()->slots().size(), palette.colours);
            auto draw = [&] {
                auto target = kit::RenderTexture::create(640, screen.height, true, 1);
                target->clear(0x000000, 1);
                target->draw(*scene);
                return target->readPixels();
            };
            const kit::Bitmap folded = draw();
            if (palette.colours == 5) {
                EXPECT_TRUE(folded.savePng(screenshotPath(std::string("puzzle_five_colours_") + screen.name).string()));
            }
            view->pallettView()->setSelectedColour(0, false);
            frames(1);
            const kit::Bitmap flat = draw();

            const kit::Rectangle slot = view->pallettView()->slots()[1]->getBounds(nullptr);
            int inSight = 0;
            int all = 0;
            for (int y = static_cast<int>(std::ceil(slot.y)); y < static_cast<int>(slot.bottom()); ++y) {
                for (int x = static_cast<int>(std::ceil(slot.x)); x < static_cast<int>(slot.right()); ++x) {
                    ++all;
                    if (kit::testing::isNear(folded.pixelAt(x, y), flat.pixelAt(x, y), 4)) ++inSight;
                }
            }
            ASSERT_GT(all, 0);
            EXPECT_GE(static_cast<double>(inSight) / all, 0.5) << inSight << " of " << all;
            view->dispose();
            model->dispose();
        }
    }
}

// The grid folded into its diamond over the background, the result's sticker and score on it.
TEST_F(PuzzleAreaViewScreens, lastFrameOfTheFoldDownWithEachResultStickerMatchesItsReference) {
    struct Result {
        const char* name;
        pelk::Reward reward;
        int score;
    };
    for (const Screen& screen : SCREENS) {
        useScreen(screen);
        for (const Result& result : {Result{"perfect", pelk::Reward::PERFECT, 6}, Result{"ok", pelk::Reward::PASSED, 8},
                                     Result{"fail", pelk::Reward::NOT_PASSED, 14}}) {
            SCOPED_TRACE(std::string(screen.name) + " " + result.name);
            openPuzzle(screen, true);
            bool isDone = false;
            view->animOutComplete([&] { isDone = true; }, result.reward, result.score);
            frames(4.2);
            EXPECT_TRUE(isDone);
            const std::string name = std::string("fold_down_") + result.name + "_" + screen.name;
            expectLikeReference(saveScreenshot(*scene, 640, screen.height, 0xFF000000, name), viewReference(name));
            view->dispose();
            model->dispose();
        }
    }
}

}  // namespace
}  // namespace pelk::test
