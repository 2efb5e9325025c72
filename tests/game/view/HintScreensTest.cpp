// The hint overlay, the hint menus and the rating prompt over a shipped puzzle, drawn with the shipped art, font
// and layouts on both phone sizes, for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Screenshots.h"
#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTestSupport.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/HintOverlay.h"
#include "game/view/HintPopupPleaseRate.h"
#include "game/view/HintPopupReset.h"
#include "game/view/HintPopupSelectNewUL.h"
#include "game/view/HintPopupSelectNextUL.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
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

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name ends up in the screenshot's file name. The tall flag picks the extra layout folder, the
// size mode and the automatic layout, and it also changes which overlays are expected to bend.
struct Screen {
    const char* name;
    int height;
    bool isTall;
};
const Screen SCREENS[] = {{"640x960", 960, false}, {"640x1136", 1136, true}};

// Builds a real puzzle screen and draws it to a bitmap. Two clocks are driven by hand: pump moves
// the run loop, which loading waits on, and advance moves the juggler, which animations run on.
// The order for a screen is useScreen, shippedPuzzle, then buildPuzzleScreen and tearDownScreen
// once per picture.
class HintScreens : public kit::testing::GlTest {
protected:
    void SetUp() override {
        kit::testing::GlTest::SetUp();
        loop.clear();
        // The loop now reads the fixture's own counter, so loading does not depend on real time.
        // The clock refers to this object and has to be replaced before the fixture goes away.
        previousClock = loop.setClockSource([this] { return now; });
        kit::Juggler::instance().purge();
        // A fixed seed keeps random choices the same from run to run, so the pictures can be
        // compared.
        GridClockTest::setSeededRandom(7);
        GameState::instance().setEnabledSoundFX(false, false);
        Root::registerFonts();
        previousAssets = Root::assets;
        ResManager::instance().clear();
        ResManager::instance().addDirectories({assetsDir() / "themeTextures_png"});
    }
    void TearDown() override {
        // Animations go first, so that none is left in the shared juggler holding on to views of
        // this test.
        kit::Juggler::instance().purge();
        kit::Random::setSource({});
        // The test unloads and resets the theme after each screen, so one is left here just when
        // it stopped early.
        if (theme) theme->unloadAssets();
        ResManager::instance().clear();
        AutoSizer::instance().setCurrentLayout(nullptr);
        Constants::autoSize = autoSize;
        Constants::layoutWidth = layoutWidth;
        Constants::layoutHeight = layoutHeight;
        Root::assets = previousAssets;
        Root::renderCanvas.reset();
        GameState::instance().setEnabledSoundFX(true, false);
        // Tasks still waiting are dropped while the fixture's clock is in place; the earlier clock
        // then takes over an empty loop.
        loop.clear();
        loop.setClockSource(previousClock);
        kit::testing::GlTest::TearDown();
    }

    void pump() {
        // Runs until nothing is pending, moving the clock by 1 each turn so that delayed tasks
        // fall due without a real wait. The cap on turns ends the wait if some task keeps
        // scheduling another.
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    // The shipped art, themes and the layout set of the screen, with its automatic layout current.
    void useScreen(const Screen& screen) {
        // Holds log output back until the end of this function, while the shipped folders are
        // loaded.
        kit::LogCapture quiet;
        auto assets = std::make_shared<VandrelAssetManager>(1);
        std::vector<VandrelAssetManager::Asset> folders = {assetsDir() / "textures_png" / "1x",
                                                           assetsDir() / "themes",
                                                           assetsDir() / "layouts" / "iphone"};
        if (screen.isTall) folders.push_back(assetsDir() / "layouts" / "iphone5");
        assets->enqueue(folders);
        assets->loadQueue();
        // Loading finishes through the run loop, so the manager becomes the shared one after this,
        // when its contents are there to be used.
        pump();
        Root::assets = assets;
        Root::renderCanvas.reset();
        Root::makeRenderCanvas();
        Constants::autoSize = screen.isTall ? "tall" : "mid";
        Constants::layoutWidth = 640;
        Constants::layoutHeight = screen.height;
        // The sizer handles the new size with no layout current, so nothing of the previous
        // screen's layout takes part. This screen's own layout is parsed and set below.
        AutoSizer::instance().setCurrentLayout(nullptr);
        AutoSizer::instance().onResize();
        auto automatic = std::make_shared<LayoutDataAuto>();
        const auto doc = kit::XmlDocument::parse(std::string_view(
            screen.isTall ? Root::LayoutDataAutoTallXML : Root::LayoutDataAutoMidXML));
        ASSERT_TRUE(automatic->initWithXML(doc.root()));
        AutoSizer::instance().setCurrentLayout(automatic);
    }
    std::shared_ptr<PuzzleData> shippedPuzzle(const std::string& stage, const std::string& name,
                                              const std::string& themeName) {
        // The stage is a folder name: "B" and "SBL3_Diag" give puzzles/B/SBL3_Diag.xml under the
        // assets.
        auto document = kit::XmlDocument::parse(readFile(assetsDir() / "puzzles" / stage / (name + ".xml")));
        auto puzzle = std::make_shared<PuzzleData>();
        // This is an EXPECT because the fatal ASSERT form needs a function that returns void.
        EXPECT_TRUE(puzzle->initWithXML(document.root())) << name;
        puzzle->setTheme(themeName);
        // The hint menus are given just a puzzle's name, so the puzzle has to be registered under
        // it before one is built.
        Root::assets->addPuzzle(name, puzzle);
        theme = Root::assets->getTheme(themeName);
        bool loaded = false;
        kit::LogCapture quiet;
        theme->loadAssets([&] { loaded = true; });
        // The callback writes to a local, so the load is run to its end here, before the function
        // returns.
        pump();
        EXPECT_TRUE(loaded && theme->atlas) << themeName;
        return puzzle;
    }
    // The puzzle screen over the root scene's background, the bar slid in and the palette risen.
    void buildPuzzleScreen(const std::shared_ptr<PuzzleData>& puzzle) {
        screen = std::make_shared<kit::Sprite>();
        // If the picture cannot be loaded, the screen is built without a backdrop.
        if (const auto bitmap = kit::Bitmap::load((assetsDir() / "embedded" / "Background.png").string())) {
            auto backdrop = std::make_shared<kit::Image>(kit::Texture::fromBitmap(*bitmap));
            backdrop->setWidth(640);
            backdrop->setHeight(Constants::layoutHeight);
            screen->addChild(backdrop);
        }
        area = std::make_shared<PuzzleAreaView>();
        screen->addChild(area);
        model = std::make_shared<GridPuzzleModel>();
        model->initWithData(puzzle);
        pallettModel = std::make_shared<PuzzlePallettModel>();
        pallettModel->initWithData(*puzzle);
        area->setPuzzle(puzzle);
        area->gridView->setModel(model);
        area->pallettView->setModel(pallettModel);
        area->swapToTargetPrize(1, puzzle->gold);
        area->setTurnCount(0);
        area->animIn();
        // Runs 180 frames so that the opening animation is over. Cell and palette positions read
        // after this are the resting ones.
        advance(3);
    }
    void tearDownScreen() {
        // The views go before the model they show. Callers dispose their overlay or popup before
        // calling this.
        area->dispose();
        model->dispose();
        screen->dispose();
    }
    static void advance(double seconds) {
        // Takes whole frames of a sixtieth of a second, as in play, and not one big jump; a part
        // of a frame is cut off. The run loop's clock is not touched.
        for (int frame = 0, frames = static_cast<int>(seconds * 60); frame < frames; ++frame) {
            kit::Juggler::instance().advanceTime(1.0 / 60);
        }
    }
    // The palette point of a colour and the centre of a cell, in the screen's coordinates.
    kit::Point palettePoint(int colour) const {
        const auto& palette = *area->pallettView;
        // The matrix takes the palette's own coordinates to the screen's, where the overlay is
        // placed as a child.
        return palette.getTransformationMatrix(screen.get()).transformPoint({palette.getColourXCoord(colour), 0});
    }
    kit::Point cellCentre(int cell) const {
        const auto& grid = *area->gridView;
        return grid.getTransformationMatrix(screen.get()).transformPoint(grid.getLocalCellPosition(cell));
    }
    // A popup over the dimmed puzzle, placed by the automatic item as the scene places it.
    void showPopup(const std::shared_ptr<kit::DisplayObject>& popup) {
        auto dim = std::make_shared<kit::Quad>(640, Constants::layoutHeight, 0x000000);
        dim->setAlpha(0.3);
        // The dim layer is added before the popup and so lies under it, darkening the puzzle but
        // not the box.
        screen->addChild(dim);
        screen->addChild(popup);
        AutoSizer::instance().addElement(popup, "hintBox", true);
        // Adding the popup places it by the "hintBox" item. It is taken out again at once, so the
        // sizer does not keep a popup that the test is about to dispose; the position stays.
        AutoSizer::instance().removeElement(popup);
    }
    kit::Bitmap draw() const {
        auto picture = kit::RenderTexture::create(640, Constants::layoutHeight, false);
        picture->draw(*screen);
        return picture->readPixels();
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
    std::shared_ptr<VandrelAssetManager> previousAssets;
    std::shared_ptr<ThemeData> theme;
    // This and the two sizes below are copied at construction, before useScreen changes them, and
    // TearDown writes them back.
    const std::optional<std::string> autoSize = Constants::autoSize;
    const int layoutWidth = Constants::layoutWidth;
    const int layoutHeight = Constants::layoutHeight;
    std::shared_ptr<kit::Sprite> screen;
    std::shared_ptr<PuzzleAreaView> area;
    std::shared_ptr<GridPuzzleModel> model;
    std::shared_ptr<PuzzlePallettModel> pallettModel;
};

TEST_F(HintScreens, theOverlayOnAMoveAndEachPopupAtBothPhoneSizes) {
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        useScreen(s);
        const auto puzzle = shippedPuzzle("B", "SBL3_Diag", "theme2");
        // The loop below reads the first two turns by index, so a shorter solution has to stop the
        // test here.
        ASSERT_TRUE(puzzle->solution && puzzle->solution->turns.size() >= 2);

        // The first two moves of the solution: on the mid set one points straight across and one turns a corner.
        kit::Bitmap pixels;
        for (int move : {1, 2}) {
            // The screen is rebuilt for each move and no move is played on it, so the second
            // overlay is also drawn over the opening position.
            buildPuzzleScreen(puzzle);
            const TurnData& turn = puzzle->solution->turns[move - 1];
            // Cells are numbered along rows of 16: x 3 and y 2 give cell 35.
            const kit::Point cell = cellCentre(turn.y * 16 + turn.x);
            auto overlay = std::make_shared<HintOverlay>(palettePoint(turn.colour), cell);
            screen->addChild(overlay);
            advance(5);
            // On the mid screen move 1 bends and move 2 is straight; on the tall screen both bend,
            // because the layout puts the palette and the cells elsewhere.
            EXPECT_EQ(overlay->isElbow(), s.isTall || move == 1) << move;
            pixels = draw();
            EXPECT_TRUE(pelk::testing::saveScreenshot(
                pixels, "hints/overlay_move" + std::to_string(move) + "_" + std::string(s.name) + ".png"));
            overlay->dispose();
            tearDownScreen();
        }

        struct Popup {
            const char* name;
            int revealed;
            std::function<std::shared_ptr<kit::DisplayObject>()> make;
        };
        const Popup popups[] = {
            {"menu_new", 0, [] { return std::make_shared<HintPopupSelectNewUL>("SBL3_Diag"); }},
            {"menu_next", 2, [] { return std::make_shared<HintPopupSelectNextUL>("SBL3_Diag"); }},
            {"menu_next_all_revealed", 4, [] { return std::make_shared<HintPopupSelectNextUL>("SBL3_Diag"); }},
            {"reset", 0, [] { return std::make_shared<HintPopupReset>(); }},
            {"rating", 0, [] { return std::make_shared<HintPopupPleaseRate>(); }},
        };
        for (const Popup& p : popups) {
            SCOPED_TRACE(p.name);
            buildPuzzleScreen(puzzle);
            // The count has to be in place before the popup is made, since the menus build their
            // text and button state from it.
            GameState::instance().setHintsPurchased("SBL3_Diag", p.revealed, false);
            const auto popup = p.make();
            showPopup(popup);
            // Centred on the screen by the automatic item.
            const kit::Rectangle box = popup->getBounds(screen.get());
            // The expected centre is (320, 480) on the mid screen and (320, 568) on the tall one,
            // with a little room for bounds that are not exact.
            EXPECT_NEAR(box.x + box.width / 2, 320, 1.5);
            EXPECT_NEAR(box.y + box.height / 2, s.height / 2.0, 1.5);
            pixels = draw();
            // A point just inside the corner must be pure white. If the dim layer lay over the
            // box, its 0.3 of black would leave a light grey here.
            EXPECT_EQ(pixel(pixels, static_cast<int>(box.x) + 4, static_cast<int>(box.y) + 4), 0xFFFFFFFFu);
            EXPECT_TRUE(pelk::testing::saveScreenshot(pixels, "hints/" + std::string(p.name) + "_" + s.name + ".png"));
            popup->dispose();
            tearDownScreen();
        }
        // The next screen loads a new asset manager with its own themes, so this one's art is
        // released first. The reset keeps TearDown from unloading it a second time.
        theme->unloadAssets();
        theme.reset();
    }
}

}  // namespace
}  // namespace pelk::test
