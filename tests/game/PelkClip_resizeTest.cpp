#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "StartUpWorld.h"
#include "game/animIntro.h"
#include "game/data/Configuration.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/LayoutItem.h"
#include "game/data/StageData.h"
#include "game/scenes/Table.h"
#include "game/utils/ProgressBar.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/Sticker.h"
#include "game/view/TitlePage.h"
#include "kit/display/Image.h"
#include "kit/render/ImageDecoder.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/SoundChannel.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using pelk::Constants;
using startup_test::StartUpTest;

using PelkClip_resizeTest = StartUpTest;

TEST_F(PelkClip_resizeTest, startUpTimelineFromTheFirstJoin) {
    isPhoneScreen = true;
    launch();
    // Until its root exists the GPU list measures the phone's start size and stands still.
    EXPECT_DOUBLE_EQ(app->stage()->stageWidth(), 640);
    EXPECT_DOUBLE_EQ(app->stage()->stageHeight(), 1136);
    EXPECT_FALSE(app->isStarted());
    firstTurn();
    ASSERT_NE(root(), nullptr);
    EXPECT_TRUE(app->isStarted());
    EXPECT_TRUE(startUp().isJoined());
    // The splash has moved from the start-up layer to the root's background.
    EXPECT_EQ(startUp().splash()->parent(), nullptr);
    ASSERT_NE(root()->background(), nullptr);
    EXPECT_DOUBLE_EQ(root()->background()->width(), Constants::layoutWidth);

    const auto holder = startUp().logoHolder();
    ASSERT_NE(holder, nullptr);
    const auto logo = holder->getChildAt(0);
    // A third of the way down the splash, the logo's whole frame (400 × 240, its trimmed picture 35 and 49 in)
    // centred on the holder.
    EXPECT_DOUBLE_EQ(holder->x(), 225);
    EXPECT_NEAR(holder->y(), 800 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(logo->x(), -200 + 35);
    EXPECT_DOUBLE_EQ(logo->y(), -120 + 49);
    const auto clip = startUp().introClip();
    advance(0.29);
    EXPECT_DOUBLE_EQ(logo->alpha(), 1);
    advance(0.31);
    EXPECT_NEAR(logo->alpha(), 0.5, 0.03);
    advance(0.31);
    EXPECT_EQ(startUp().logoHolder(), nullptr);
    EXPECT_EQ(holder->parent(), nullptr);

    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(root()->soundInstance, nullptr);
    advance(0.48);  // 1.39 s
    EXPECT_EQ(root()->soundInstance, nullptr);
    advance(0.02);
    ASSERT_NE(root()->soundInstance, nullptr);
    EXPECT_TRUE(root()->isMusicAudible());
    EXPECT_DOUBLE_EQ(root()->soundInstance->volume(), 1);

    advance(2.95);  // 4.35 s: half-way through the intro
    EXPECT_NEAR(clip->currentFrame(), 168, 1);
    advance(3.34);  // 7.69 s
    EXPECT_FALSE(startUp().isIntroDone());
    EXPECT_EQ(root()->titleSquare(), nullptr);
    advance(0.02);
    EXPECT_TRUE(startUp().isIntroDone());
    EXPECT_EQ(clip->currentFrame(), pelk::animIntro::SCRIPT_FRAME);
    EXPECT_EQ(clip->stage(), nullptr);
    ASSERT_NE(root()->titleSquare(), nullptr);

    // The loading ended long before: the menu follows the intro sticker by 1.875 s.
    EXPECT_TRUE(root()->isLoadingDone());
    advance(1.85);
    EXPECT_FALSE(root()->hasMenuStarted());
    advance(0.05);
    EXPECT_TRUE(root()->hasMenuStarted());
    advance(0.61);
    EXPECT_EQ(root()->loadingCircle(), nullptr);
    ASSERT_NE(root()->menuScene(), nullptr);
    EXPECT_TRUE(root()->menuScene()->touchable());
    EXPECT_EQ(root()->titleSquare()->parent(), root()->menuScene()->titlePage().get());
}

// Over the shipped data, stepped as the headless program steps it: the asset queue and every stage's thumbnail
// sheet are done before the intro sticker ends, so the menu never waits for the loading.
TEST_F(PelkClip_resizeTest, overTheShippedDataTheQueueAndEverySheetFinishBeforeTheIntroSticker) {
    // Has to come before launch, so that the loading reads the shipped files from its beginning.
    kit::StorageFolders::setPath(kit::StorageFolder::Application, std::filesystem::path(PELK_SOURCE_DIR) / "assets");
    turnsPerFrame = 16;
    kit::LogCapture quiet;
    launch(640, 960);
    int queueDone = -1;
    int sheetsDone = -1;
    int stickerDone = -1;
    // At 60 frames a second 1200 frames are 20 s; a start that stalls ends the loop and fails at
    // the assertion below instead of running on.
    for (int frame = 1; frame <= 1200 && stickerDone < 0; ++frame) {
        advance(1.0 / 60);
        if (!root()) continue;
        // Each of the three marks keeps the first frame on which its condition held; -1 means not
        // yet.
        if (queueDone < 0 && !pelk::Root::assets->isLoading()) queueDone = frame;
        if (sheetsDone < 0 && root()->isLoadingDone()) sheetsDone = frame;
        if (root()->isIntroStickerDone()) stickerDone = frame;
    }
    ASSERT_GT(stickerDone, 0);
    EXPECT_GT(queueDone, 0);
    // Also rules out sheets that never finished: their mark would still be -1, which the next
    // check alone would let through.
    EXPECT_GT(sheetsDone, queueDone);
    EXPECT_LT(sheetsDone, stickerDone);
    const auto& stages = pelk::PuzzleLister::instance().stageDatas();
    EXPECT_GE(stages.size(), 8u);
    for (const auto& stage : stages) {
        for (const auto& puzzle : stage->puzzles) {
            // A puzzle that the asset manager does not hold can have no thumbnail, so it is left
            // out of the check.
            if (!pelk::Root::assets->getPuzzle(puzzle)) continue;
            EXPECT_NE(pelk::ThumbnailCache::instance().getThumbForPuzzle(puzzle), nullptr) << puzzle;
        }
    }
    EXPECT_EQ(pelk::ThumbnailCache::instance().numCachersRunning(), 0u);
}

TEST_F(PelkClip_resizeTest, aStartWithoutALogoInThePreloadAtlasStillRunsTheIntroAndTheMusic) {
    launch();
    pelk::Platform::instance()->setPreloadImageXML(std::make_shared<const std::string>(
        R"(<TextureAtlas imagePath="preload.png"><SubTexture name="titleSquare" x="2" y="2" width="320" height="320"/>
           </TextureAtlas>)"));
    // The replaced atlas has to be in place by now, since the logo would be put up in this turn.
    firstTurn();
    EXPECT_EQ(startUp().logoHolder(), nullptr);
    // Just past the end of the intro, as in the full timeline, so a missing logo neither shortens
    // nor delays it.
    advance(7.71);
    EXPECT_TRUE(startUp().isIntroDone());
    EXPECT_NE(root()->soundInstance, nullptr);
    EXPECT_NE(root()->titleSquare(), nullptr);
}

TEST_F(PelkClip_resizeTest, withNoResizeBeforeTheRootTheSplashIsBuiltAtRootCreation) {
    launch();
    // The root's creation was posted by the constructor; run it before the shell tells of the window.
    loop.runDue();
    ASSERT_NE(root(), nullptr);
    ASSERT_NE(root()->background(), nullptr);
    EXPECT_NE(startUp().introClip(), nullptr);
    EXPECT_NE(startUp().logoHolder(), nullptr);
    // The first resize, when it comes, builds nothing twice.
    const auto clip = startUp().introClip();
    firstTurn();
    // Compares the object itself: a clip built anew would be a different one.
    EXPECT_EQ(startUp().introClip(), clip);
}

// A window's frames go on while the workers decode the start-up pictures, so they may come after the first
// resize and the root's turn: the root waits for them, as it starts with the preload atlas, and the start-up
// runs from its join as it would have.
TEST_F(PelkClip_resizeTest, picturesArrivingAfterTheFirstResizeStartTheRootWithThePreloadAtlasOnTheirTurn) {
    auto& decoder = kit::ImageDecoder::instance();
    decoder.setHoldsPictures(true);
    launch(450, 675);
    firstTurn();
    advance(0.5);
    EXPECT_EQ(Constants::layoutHeight, 960);
    EXPECT_EQ(root(), nullptr);
    EXPECT_EQ(startUp().splash(), nullptr);
    EXPECT_EQ(startUp().introClip(), nullptr);
    EXPECT_FALSE(app->isStarted());
    EXPECT_FALSE(startUp().isJoined());

    decoder.setHoldsPictures(false);
    waitMilliseconds(1);
    ASSERT_NE(root(), nullptr);
    EXPECT_TRUE(app->isStarted());
    EXPECT_TRUE(startUp().isJoined());
    ASSERT_NE(root()->preloadAtlas(), nullptr);
    EXPECT_GT(root()->preloadAtlas()->texture()->nativeWidth(), 0);
    // The splash lies over the screen the resize measured, the bars in its colour, and its one upload is the
    // root's background too.
    ASSERT_NE(startUp().splash(), nullptr);
    EXPECT_DOUBLE_EQ(startUp().splash()->width(), 450);
    EXPECT_NE(app->stage()->colour(), 0u);
    EXPECT_EQ(root()->background()->texture()->base(), startUp().splash()->texture()->base());
    EXPECT_DOUBLE_EQ(root()->background()->texture()->width(), 640);
    advance(7.71);
    EXPECT_TRUE(startUp().isIntroDone());
    EXPECT_NE(root()->titleSquare(), nullptr);
}

TEST_F(PelkClip_resizeTest, theProbeChoosesMidOrTallAndALaterResizeGoesBack) {
    isPhoneScreen = true;
    launch(640, 960, 326);
    firstTurn();
    // The current layout is told by its items: the two built-in files differ in what they hold.
    auto itemsOf = [](const pelk::LayoutDataAuto& layout) {
        std::vector<std::string> names;
        for (const auto& entry : layout.items) names.push_back(entry.first);
        return names;
    };
    pelk::LayoutDataAuto tall;
    tall.initWithXML(kit::XmlDocument::parse(pelk::Root::LayoutDataAutoTallXML).root());
    auto isTallCurrent = [&] { return itemsOf(*pelk::AutoSizer::instance().currentLayout()) == itemsOf(tall); };
    EXPECT_EQ(Constants::layoutHeight, 960);
    EXPECT_EQ(Constants::autoSize, "mid");
    EXPECT_FALSE(isTallCurrent());

    // While the main queue still runs: the tall set's load waits for it, and wins.
    app->setWindowSize(640, 1136);
    firstTurn();
    EXPECT_EQ(Constants::autoSize, "tall");
    EXPECT_TRUE(isTallCurrent());
    settle();
    ASSERT_NE(pelk::Root::assets->getLayout("PuzzleSession"), nullptr);
    EXPECT_EQ(pelk::Root::assets->getLayout("PuzzleSession")->item("grid")->y, 40);
    EXPECT_TRUE(root()->isLoadingDone());

    app->setWindowSize(640, 960);
    firstTurn();
    settle();
    EXPECT_EQ(Constants::autoSize, "mid");
    EXPECT_FALSE(isTallCurrent());
    EXPECT_EQ(pelk::Root::assets->getLayout("PuzzleSession")->item("grid")->y, 20);

    // Once the menu exists, resizes only measure.
    Constants::tableLoaded = true;
    app->setWindowSize(640, 1136);
    firstTurn();
    settle();
    EXPECT_EQ(Constants::layoutHeight, 1136);
    EXPECT_EQ(Constants::autoSize, "mid");
    EXPECT_EQ(pelk::Root::assets->getLayout("PuzzleSession")->item("grid")->y, 20);
}

// The shipped mid layout probes 284 or 0, far from the threshold; a layout of one item probes it exactly.
TEST_F(PelkClip_resizeTest, theProbeChoosesTallOnlyBelowItsThreshold) {
    Constants::autoSize = "mid";
    const struct {
        const char* height;
        bool isTall;
    } cases[] = {{"77.9", true}, {"78", false}, {"78.1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto layout = std::make_shared<pelk::LayoutDataAuto>();
        ASSERT_TRUE(layout->initWithXML(kit::XmlDocument::parse(
            std::string(R"(<LayoutDataAuto name="Probe"><item name="pallet_cells"><property property="height" value=")") +
            c.height + R"("/></item></LayoutDataAuto>)").root()));
        EXPECT_EQ(pelk::PelkClip_resize::probesTall(layout), c.isTall);
        EXPECT_EQ(pelk::AutoSizer::instance().currentLayout(), layout);
    }
    EXPECT_DOUBLE_EQ(pelk::PelkClip_resize::PROBE_HEIGHT, 78);
    pelk::AutoSizer::instance().setCurrentLayout(nullptr);
}

TEST_F(PelkClip_resizeTest, aTallStartLoadsBothSetsWithTheTallOneOnTop) {
    launch(640, 1136, 326);
    firstTurn();
    settle();
    EXPECT_EQ(Constants::autoSize, "tall");
    EXPECT_EQ(pelk::Root::assets->getLayout("PuzzleSession")->item("grid")->y, 40);
    // The tall set lies over the other and does not replace it: this layout must still be found
    // beside the tall grid.
    EXPECT_NE(pelk::Root::assets->getLayout("HintPopupSelectNewUL"), nullptr);
}

TEST_F(PelkClip_resizeTest, scaleFactorTurnsToTwoAbove768PixelsAcross) {
    isPhoneScreen = true;
    const struct {
        int width;
        int scaleFactor;
        double backgroundPixels;
    } cases[] = {{768, 1, 640}, {769, 2, 1280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        launch(c.width, 1136);
        EXPECT_EQ(Constants::scaleFactor, c.scaleFactor);
        EXPECT_DOUBLE_EQ(startUp().assetManager()->scaleFactor(), c.scaleFactor);
        firstTurn();
        EXPECT_DOUBLE_EQ(root()->background()->texture()->nativeWidth(), c.backgroundPixels);
        entry->removeFromParent(true);
        entry.reset();
        app.reset();
        kit::Juggler::instance().purge();
    }
}

TEST_F(PelkClip_resizeTest, layoutSizeIsCutToWholeUnitsAndTheViewportFitsIt) {
    isPhoneScreen = true;
    launch(1080, 1920, 480);
    firstTurn();
    EXPECT_EQ(Constants::layoutWidth, 733);
    EXPECT_EQ(Constants::layoutHeight, 1304);
    EXPECT_DOUBLE_EQ(app->stage()->stageWidth(), 733);
    EXPECT_DOUBLE_EQ(app->stage()->stageHeight(), 1304);
    const kit::Rectangle viewport = app->stage()->viewport();
    const kit::Rectangle fitted = kit::Stage::fitViewport(733, 1304, 1080, 1920);
    EXPECT_DOUBLE_EQ(viewport.width, fitted.width);
    EXPECT_DOUBLE_EQ(viewport.height, 1920);
}

TEST_F(PelkClip_resizeTest, aWindowBelowTheMinimumIsFittedIntoTheMinimumArea) {
    isPhoneScreen = true;
    launch(200, 100, 326);
    firstTurn();
    const kit::Rectangle viewport = app->stage()->viewport();
    // 200 × 100 pixels are 200 × 100 units, fitted into 288 × 180: scale 1.44, centred.
    EXPECT_DOUBLE_EQ(viewport.width, 288);
    EXPECT_DOUBLE_EQ(viewport.height, 144);
    EXPECT_DOUBLE_EQ(viewport.x, 0);
    EXPECT_DOUBLE_EQ(viewport.y, 18);
}

// A desktop window of a proportion no layout set is drawn for shows the nearest one from its first frame,
// centred between bars of the table's colour, the start-up pictures over it.
TEST_F(PelkClip_resizeTest, aDesktopWindowOfAnUnservedProportionShowsTheNearestServedOneWithBars) {
    const struct {
        int width, height;
        int layoutHeight;
        kit::Rectangle screen;
        // Double-resolution textures only for a screen above 768 pixels across, bars left out.
        int scaleFactor;
    } cases[] = {
        {1024, 768, 960, {256, 0, 512, 768}, 1},
        {1920, 1080, 960, {600, 0, 720, 1080}, 1},
        {450, 900, 1136, {0, 50.625, 450, 798.75}, 1},
        {450, 675, 960, {0, 0, 450, 675}, 1},
        {1200, 1600, 960, {66.67, 0, 1066.67, 1600}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        launch(c.width, c.height);
        firstTurn();
        EXPECT_EQ(Constants::layoutWidth, 640);
        EXPECT_EQ(Constants::layoutHeight, c.layoutHeight);
        const kit::Rectangle viewport = app->stage()->viewport();
        EXPECT_NEAR(viewport.x, c.screen.x, 0.5);
        EXPECT_NEAR(viewport.y, c.screen.y, 0.5);
        EXPECT_NEAR(viewport.width, c.screen.width, 0.5);
        EXPECT_NEAR(viewport.height, c.screen.height, 0.5);
        EXPECT_NEAR(startUp().x(), c.screen.x, 0.5);
        EXPECT_NEAR(startUp().splash()->width(), c.screen.width, 0.5);
        EXPECT_NE(app->stage()->colour(), 0u);
        EXPECT_EQ(Constants::scaleFactor, c.scaleFactor);
        entry->removeFromParent(true);
        entry.reset();
        app.reset();
        kit::Juggler::instance().purge();
    }
}

// Once the menu exists a desktop window's resize keeps the screen as it was laid out, scaled to fit.
TEST_F(PelkClip_resizeTest, aDesktopResizeAfterTheMenuKeepsTheScreenAndFitsItIntoTheWindow) {
    launch(450, 675);
    firstTurn();
    settle();
    Constants::tableLoaded = true;
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{300, 500}, std::pair{1200, 1600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        app->setWindowSize(width, height);
        firstTurn();
        EXPECT_EQ(Constants::layoutWidth, 640);
        EXPECT_EQ(Constants::layoutHeight, 960);
        EXPECT_EQ(Constants::autoSize, "mid");
        EXPECT_DOUBLE_EQ(app->stage()->stageHeight(), 960);
        const kit::Rectangle fitted = kit::Stage::fitViewport(640, 960, std::max(width, 288), std::max(height, 180));
        EXPECT_DOUBLE_EQ(app->stage()->viewport().x, fitted.x);
        EXPECT_DOUBLE_EQ(app->stage()->viewport().height, fitted.height);
    }
}

TEST_F(PelkClip_resizeTest, analyticsStartsASessionWithTheVersionAndNeverWritesTheKey) {
    // Made before launch, so that lines written during the start-up are searched for the key as
    // well.
    kit::LogCapture log;
    launch();
    firstTurn();
    advance(1);
    EXPECT_EQ(kit::Analytics::appVersion(), pelk::PelkClip_resize::APP_VERSION);
    EXPECT_TRUE(kit::Analytics::hasSession());
    const std::string& key = pelk::Configuration::instance().analyticsSessionKey();
    // The searches below mean something only for a key of full length, so the test stops here
    // without one.
    ASSERT_EQ(key.size(), pelk::Configuration::SESSION_KEY_LENGTH);
    std::ifstream in(kit::Analytics::logPath());
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("version=1.2.2"), std::string::npos);
    EXPECT_EQ(written.find(key), std::string::npos);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(PelkClip_resizeTest, destroyingTheGameMidIntroLeavesNothingToFire) {
    launch();
    firstTurn();
    // Two seconds in, the logo is gone and the intro is still playing, so its timers are pending
    // when the game is removed.
    advance(2);
    entry->removeFromParent(true);
    entry.reset();
    advance(10);
    // Gives a delayed call that outlived the game ample time to run; one that asked the program to
    // end would show in the check below.
    waitMilliseconds(200000);
    EXPECT_FALSE(desktop->requestedExit());
}

}  // namespace
