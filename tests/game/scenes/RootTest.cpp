/*
 * Checks how the root scene gets from start-up to the menu, and that the layouts built into it
 * hold what the screens need. The first tests work on plain data: they parse the built-in layout
 * texts, evaluate properties at given screen sizes, then check the font registration and the
 * shared canvas. The scene tests put a root on a stage, finish its thumbnail work by hand and
 * drive two clocks, the run loop in milliseconds and the animation clock in seconds. Their usual
 * path is start, loadQueue, finishStage once per stage and playIntro; the menu begins when both
 * the loading and the intro sticker are done. Much of the state lives in process-wide singletons,
 * so the fixture resets the game state and the stage list on both sides of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/scenes/Root.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/text/TextFonts.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/embedded/EmbeddedFiles.h"
#include "game/model/GameState.h"
#include "game/model/ProgressWorld.h"
#include "game/utils/ProgressBar.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "game/view/ThumbnailCache.h"
#include "game/view/TitlePage.h"
#include "game/scenes/Table.h"
#include "kit/sound/SoundTransform.h"
#include "kit/ui/ScrollContainer.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Stage.h"
#include "kit/render/Bitmap.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/time/RunLoop.h"

namespace {

using Names = std::vector<std::string>;

// One built-in layout text with what parsing it has to give; label serves the failure messages.
struct BuiltIn {
    const char* label;
    std::string_view text;
    // The name the layout text gives itself, which need not match the label: the mid and
    // table-only texts both answer to LayoutDataAutoTall.
    const char* name;
    // The layout's variables in the order vars() lists them, since the comparison is by position.
    Names vars;
};

const BuiltIn BUILT_INS[] = {
    {"mid", pelk::Root::LayoutDataAutoMidXML, "LayoutDataAutoTall", {"TITLESCALE"}},
    {"tall", pelk::Root::LayoutDataAutoTallXML, "LayoutDataAutoTall", {"TITLESCALE", "PUZSCALE"}},
    {"table-only", pelk::Root::LayoutDataAutoTableOnlyXML, "LayoutDataAutoTall", {"TITLESCALE", "PUZSCALE"}},
    {"desktop", pelk::Root::LayoutDataAutoDesktopXML, "LayoutDataAutoDesktop", {"TITLESCALE", "PUZSCALE"}},
};

// A refused layout is noted as a failure but still returned, so a caller goes on with whatever was
// read. The document stays in a local because its root is used until initWithXML returns.
pelk::LayoutDataAuto parse(std::string_view text) {
    auto doc = kit::XmlDocument::parse(text);
    pelk::LayoutDataAuto layout;
    EXPECT_TRUE(layout.initWithXML(doc.root()));
    return layout;
}

TEST(Root, builtInLayoutsParseCleanlyAndEveryPropertyGivesANumber) {
    for (const auto& builtIn : BUILT_INS) {
        // A new capture per layout, so that a logged line is blamed on the layout that caused it.
        kit::LogCapture log;
        auto layout = parse(builtIn.text);
        EXPECT_TRUE(log.lines().empty()) << builtIn.label;
        EXPECT_EQ(layout.name, builtIn.name) << builtIn.label;
        Names vars;
        for (const auto& var : layout.vars()) vars.push_back(var.name);
        EXPECT_EQ(vars, builtIn.vars) << builtIn.label;
        // The first pair names the element type, which lets the later ones be bare braces. The
        // sizes cover a square, two phone shapes and a landscape screen.
        for (const auto& [w, h] : {std::pair{100.0, 100.0}, {640.0, 960.0}, {640.0, 1136.0}, {1920.0, 1080.0}}) {
            // The variables are worked out for a screen size, so this has to come before evaluate;
            // otherwise the properties would be computed from another size's values.
            layout.reequateVars(w, h);
            for (const auto& [itemName, item] : layout.items) {
                for (const auto& property : item.properties) {
                    const double v = property.evaluate(layout.getExpression(), layout.getValues(), w, h);
                    // A division by zero in an expression would show up here as an infinity or a
                    // NaN.
                    EXPECT_TRUE(std::isfinite(v)) << builtIn.label << " " << itemName << "." << property.property;
                }
            }
        }
    }
}

TEST(Root, builtInLayoutsHoldTheItemsTheScreensRegister) {
    // Gives the item names in the order the layout iterates over them, which the comparisons below
    // expect to be sorted.
    auto names = [](std::string_view text) {
        Names result;
        for (const auto& entry : parse(text).items) result.push_back(entry.first);
        return result;
    };
    const Names puzzles = {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5",
                           "puzzle6", "puzzle7", "puzzle8", "puzzle9"};
    // Takes the base list by value, so phone can be extended for the tall layout without being
    // changed itself. Sorting lets the lists below be written in any order and still match the
    // layout's own order.
    auto with = [](Names base, const Names& more) {
        base.insert(base.end(), more.begin(), more.end());
        std::sort(base.begin(), base.end());
        return base;
    };
    // Both phone layouts hold the puzzle screen, the tutorial's scale, the stage pages' slots, the credits column
    // and the title page; only tall ones reshape the top bar's insides.
    const Names phone = with({"qen_logo", "loading", "background", "tablePage", "tableScroller", "grid", "pallet",
                              "cornerLayout", "corner", "menu", "hintBox", "stickerScale", "puzzleRender",
                              "puzzleEmptyImage", "creditsTextArea",
                              "creditsIcons", "creditsCheck", "pallet_cells", "pageIndicator", "debugButton",
                              "titleSquare", "iButton", "classicButton", "premiumButton", "percentageIcon",
                              "percentageIconText"},
                             puzzles);
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoMidXML), phone);
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoTallXML),
              with(phone, {"menu_top", "menu_target_text", "menu_hint", "menu_reset", "menu_home"}));
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoTableOnlyXML),
              with({"qen_logo", "loading", "puzzleRender", "cornerLayout", "corner"}, puzzles));
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoDesktopXML),
              with({"iButton", "classicButton", "premiumButton", "percentageIcon", "loading", "puzzleRender",
                    "cornerLayout", "corner", "hintBox"},
                   puzzles));
}

TEST(Root, tallLayoutPlacesThePuzzleGridByRowAndColumn) {
    auto layout = parse(pelk::Root::LayoutDataAutoTallXML);
    layout.reequateVars(640, 1136);
    const auto& puzzle6 = layout.items.at("puzzle6").properties;
    // The checks below go by index, so the count is asserted first: a shorter list must end the
    // test before it is read past its end.
    ASSERT_EQ(puzzle6.size(), 4u);
    EXPECT_DOUBLE_EQ(puzzle6[0].evaluate(layout.getExpression(), layout.getValues(), 640, 1136), 480);
    // Worked out for a height of 1136, this is 511.2, and the next value is 0.568 * 2.1 + 0.1 =
    // 1.2928.
    EXPECT_DOUBLE_EQ(puzzle6[1].evaluate(layout.getExpression(), layout.getValues(), 640, 1136), 0.45 * 1136);
    EXPECT_DOUBLE_EQ(puzzle6[2].evaluate(layout.getExpression(), layout.getValues(), 640, 1136),
                     1136.0 / 2000 * 2.1 + 0.1);
}

}  // namespace

TEST(Root, registersBothEmbeddedFontsUnderTheirNames) {
    pelk::Root::registerFonts();
    // The second call is on purpose: registering again must do no harm, and the names have to hold
    // afterwards.
    pelk::Root::registerFonts();
    ASSERT_FALSE(pelk::Root::uiFont.empty());
    EXPECT_TRUE(kit::TextFonts::instance().isRegistered(pelk::Root::uiFont));
    EXPECT_TRUE(kit::TextFonts::instance().isRegistered(pelk::Root::HEAVY_FONT));
}

TEST(Root, renderCanvasIsMadeOnceAtTheLargerOf1024AndTheLayoutWidth) {
    if (!kit::HeadlessGl::makeCurrent()) GTEST_SKIP() << "no GL context";
    // The canvas is a static that another test may have filled; without the reset makeRenderCanvas
    // would hand back that one, at its own size.
    pelk::Root::renderCanvas.reset();
    const int layoutWidth = pelk::Constants::layoutWidth;
    pelk::Constants::layoutWidth = 1100;
    const auto canvas = pelk::Root::makeRenderCanvas();
    // A narrower layout does not lead to a new canvas: the one made for 1100 is returned until
    // renderCanvas is reset.
    pelk::Constants::layoutWidth = 640;
    EXPECT_EQ(pelk::Root::makeRenderCanvas(), canvas);
    EXPECT_DOUBLE_EQ(canvas->width(), 1100);
    EXPECT_DOUBLE_EQ(canvas->height(), 1100);
    EXPECT_TRUE(canvas->isPersistent());

    pelk::Root::renderCanvas.reset();
    // With the layout width at 640 the lower bound of 1024 decides.
    EXPECT_DOUBLE_EQ(pelk::Root::makeRenderCanvas()->width(), 1024);
    pelk::Root::renderCanvas.reset();
    // The width is shared with the other tests. The checks above are EXPECTs, which do not leave
    // the test, so a failed one still gets here.
    pelk::Constants::layoutWidth = layoutWidth;
}

namespace {

using pelk::Constants;
using pelk::Root;

// A root whose stage thumbnails finish when the test says so.
class ThumbRoot : public Root {
public:
    // Names of the stages asked for, in order and including those already finished.
    std::vector<std::string> requested;
    // Callbacks of the stages still in work; finishStage takes them from the back.
    std::vector<std::function<void()>> pending;
    // Calls back from within the request itself. It has to be set before start, as the requests
    // can come during that call.
    bool completesAtOnce = false;

protected:
    // Replaces the drawing of thumbnails with bookkeeping, so a test decides when a stage is done.
    // Calling onCached makes the root ask for its next stage, so with completesAtOnce the requests
    // nest inside one another.
    void cacheStageThumbnails(const std::shared_ptr<const pelk::StageData>& stage,
                              std::function<void()> onCached) override {
        requested.push_back(stage->name);
        if (completesAtOnce) {
            onCached();
        } else {
            pending.push_back(std::move(onCached));
        }
    }
};

// A root on a stage of its own, started with the embedded splash and preload atlas over a small asset folder,
// the mid layout current and the clocks in the test's hands.
class RootSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        loop.clear();
        // The clock reads this fixture's now, so TearDown must put the earlier source back before
        // the fixture is destroyed.
        previousClock = loop.setClockSource([this] { return now; });
        pelk::GameState::resetInstance();
        pelk::PuzzleLister::instance().clear();
        platform = &progress_test::RecordingPlatform::installNew();
        platform->stage = stage;
        Constants::autoSize = "mid";
        Constants::layoutWidth = 640;
        Constants::layoutHeight = 1136;
        Constants::layoutScaleEffect = 1;
        Constants::scaleFactor = 1;
        auto mid = std::make_shared<pelk::LayoutDataAuto>();
        mid->initWithXML(kit::XmlDocument::parse(Root::LayoutDataAutoMidXML).root());
        // The size constants are set before the layout becomes current and is applied; the
        // positions the tests expect are worked out for 640 by 1136.
        pelk::AutoSizer::instance().setCurrentLayout(mid);
        pelk::AutoSizer::instance().onResize();
        for (const char* name : {"A", "B", "C"}) {
            auto data = std::make_shared<pelk::StageData>();
            data->name = name;
            // The letter's character code rises from A to C, so the order value agrees with the
            // order of adding.
            data->order = name[0];
            pelk::PuzzleLister::instance().addStageData(data);
        }
    }
    // Also called by hand, followed by SetUp, in tests that go through several cases. It therefore
    // has to cope with a root that is already gone, and it leaves the stage, the folders, now and
    // ratios as they are.
    void TearDown() override {
        if (root) root->removeFromParent(true);
        root.reset();
        pelk::ThumbnailCache::instance().clear();
        // Drops animations and delayed calls still waiting, so that they do not run in the next
        // test.
        kit::Juggler::instance().purge();
        kit::SoundMixer::instance().stopAll();
        loop.clear();
        loop.setClockSource(previousClock);
        Root::assets.reset();
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::resetInstance();
        progress_test::RecordingPlatform::uninstall();
        Constants::autoSize.reset();
    }

    // A picture that does not decode gives an empty bitmap; no failure is reported here.
    static kit::Bitmap embeddedBitmap(std::string_view name) {
        const auto bytes = pelk::embedded::file(name);
        return kit::Bitmap::decode({bytes.begin(), bytes.end()}).value_or(kit::Bitmap());
    }

    // Starts the root over a folder of `files` small pictures, with the embedded preload atlas unless another
    // atlas text is given.
    void start(int files = 3, std::string preloadXML = {}) {
        // With 0 files the folder is still queued but gets no pictures. After a TearDown and SetUp
        // by hand the folder is the same one, so the same file names are written again.
        for (int i = 0; i < files; ++i) {
            kit::Bitmap(4, 4).savePng((folders.root / ("p" + std::to_string(i) + ".png")).string());
        }
        auto assets = std::make_shared<pelk::VandrelAssetManager>(1);
        assets->enqueue(folders.root);
        root = std::make_shared<ThumbRoot>();
        stage->addChild(root);
        // An empty text stands for no text given, so an empty atlas cannot be passed through this
        // helper.
        if (preloadXML.empty()) preloadXML = pelk::embedded::text("preload.xml");
        root->start(nullptr, kit::Texture::fromBitmap(embeddedBitmap("Background.png")), assets,
                    embeddedBitmap("preload.png"), preloadXML);
    }
    // Millisecond turns until the asset queue is through.
    void loadQueue() {
        // Moves the run loop alone: the animation clock stands still, so the ratios recorded here
        // come from the queue and not from a running fill animation. The limit of 1000 turns ends
        // the loop if work keeps being added.
        for (int turn = 0; turn < 1000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
            ratios.push_back(root->loadingCircle()->ratio());
        }
    }
    // Steps of 0.05 s of the animation clock, each after the millisecond clock's turns in it (one every 10 ms).
    void advance(double seconds) {
        constexpr int TURNS = 5;
        // The small tolerance keeps a rounding remainder from adding an extra step. For example,
        // 0.12 s runs as steps of 0.05, 0.05 and 0.02 s, the last with turns of 4 ms.
        for (; seconds > 1e-9; seconds -= 0.05) {
            const double step = std::min(0.05, seconds);
            for (int turn = 0; turn < TURNS; ++turn) {
                now += step * 1000 / TURNS;
                loop.runDue();
            }
            kit::Juggler::instance().advanceTime(step);
        }
    }
    // Finishes the stage asked for last; the root then asks for the next one.
    void finishStage() {
        ASSERT_FALSE(root->pending.empty());
        // The callback is moved out and removed before it is called, because calling it makes the
        // root push its next request into the same vector.
        auto done = std::move(root->pending.back());
        root->pending.pop_back();
        done();
    }

    kittest::TemporaryFolders folders;
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    // Run loop time in milliseconds; it keeps growing over the cases of one test.
    double now = 0;
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(640, 1136);
    // Set by installNew and not owned here; to be used only until TearDown uninstalls the
    // platform.
    progress_test::RecordingPlatform* platform = nullptr;
    std::shared_ptr<ThumbRoot> root;
    // The circle's ratio after each turn of loadQueue.
    std::vector<double> ratios;
};

TEST_F(RootSceneTest, startShowsTheSplashAsBackgroundAndFadesTheLoadingCircleIn) {
    // Cleared first, so that the check further down proves start made no canvas and not merely
    // that none was there before.
    Root::renderCanvas.reset();
    start();
    ASSERT_NE(root->background(), nullptr);
    EXPECT_EQ(root->getChildIndex(root->background().get()), 0);
    EXPECT_DOUBLE_EQ(root->background()->width(), 640);
    EXPECT_DOUBLE_EQ(root->background()->height(), 1136);
    EXPECT_NE(Root::assets, nullptr);
    // Left to the first puzzle.
    EXPECT_EQ(Root::renderCanvas, nullptr);
    const auto circle = root->loadingCircle();
    ASSERT_NE(circle, nullptr);
    // The mid layout's item "loading" over the start placement.
    EXPECT_DOUBLE_EQ(circle->x(), 320);
    EXPECT_DOUBLE_EQ(circle->y(), 0.73 * 1136);
    EXPECT_DOUBLE_EQ(circle->scaleX(), 1136.0 / 2000 * 1.8 + 0.4);
    EXPECT_DOUBLE_EQ(circle->alpha(), 0);
    // The circle stays hidden for 2 s and then fades in over 1.5 s, so it is half visible 0.75 s
    // into the fade.
    advance(2);
    EXPECT_DOUBLE_EQ(circle->alpha(), 0);
    advance(0.75);
    EXPECT_NEAR(circle->alpha(), 0.5, 1e-9);
    advance(0.75);
    EXPECT_DOUBLE_EQ(circle->alpha(), 1);
}

TEST_F(RootSceneTest, theCircleFillsToThreeQuartersWithTheQueueAndByAQuarterOfTheRestPerStage) {
    start();
    loadQueue();
    ASSERT_FALSE(ratios.empty());
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    // A value strictly between shows that the circle follows the queue in steps and does not jump
    // to 0.75 at its end.
    EXPECT_TRUE(std::any_of(ratios.begin(), ratios.end(), [](double r) { return r > 0 && r < 0.75; }));
    EXPECT_DOUBLE_EQ(root->loadingCircle()->ratio(), 0.75);
    EXPECT_EQ(root->requested, (std::vector<std::string>{"A"}));
    EXPECT_EQ(platform->loadSaveCalls, 1);

    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // A stage's share fills while that stage is still in work, so it is checked before
        // finishStage. With three stages the circle reads about 0.833, 0.917 and 1; at k = 3 it is
        // full, yet the loading is not done until the last callback comes.
        advance(Root::THUMB_RATIO_SECONDS);
        EXPECT_NEAR(root->loadingCircle()->ratio(), 0.75 + 0.25 * k / 3, 1e-9);
        EXPECT_FALSE(root->isLoadingDone());
        EXPECT_EQ(root->requested.size(), static_cast<std::size_t>(k));
        finishStage();
    }
    EXPECT_EQ(root->requested, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(root->isLoadingDone());
}

TEST_F(RootSceneTest, anEmptyQueueLeavesTheCircleAtThreeQuartersAndStagesDoneAtOnceClampItAtOne) {
    root = std::make_shared<ThumbRoot>();
    // Set before the root starts, which is why this test does not go through the start helper.
    root->completesAtOnce = true;
    stage->addChild(root);
    root->start(nullptr, kit::Texture::fromBitmap(embeddedBitmap("Background.png")),
                std::make_shared<pelk::VandrelAssetManager>(1), embeddedBitmap("preload.png"),
                pelk::embedded::text("preload.xml"));
    // An empty run reports its 1 at once: every stage is asked for within the same call.
    EXPECT_DOUBLE_EQ(root->loadingCircle()->ratio(), 0.75);
    EXPECT_EQ(root->requested.size(), 3u);
    EXPECT_TRUE(root->isLoadingDone());
    // The three fills run over the same stretch of time, and together they must end at exactly 1.
    advance(Root::THUMB_RATIO_SECONDS);
    EXPECT_DOUBLE_EQ(root->loadingCircle()->ratio(), 1);
}

TEST_F(RootSceneTest, theMenuFollowsWhicheverComesSecondOfLoadingAndTheIntroSticker) {
    struct Case {
        const char* label;
        bool isLoadingFirst;
    };
    for (const Case c : {Case{"loading first", true}, Case{"sticker first", false}}) {
        SCOPED_TRACE(c.label);
        start(1);
        loadQueue();
        // Without this the first stage stays pending, so the sticker finishes while the loading is
        // still open.
        if (c.isLoadingFirst) {
            for (int k = 0; k < 3; ++k) finishStage();
        }
        root->playIntro();
        ASSERT_NE(root->titleSquare(), nullptr);
        // Stops just short of the sticker's end; the 0.02 s below then steps over it, which pins
        // the moment to within 0.01 s.
        advance(Root::INTRO_STICKER_SECONDS - 0.01);
        EXPECT_FALSE(root->isIntroStickerDone());
        advance(0.02);
        EXPECT_TRUE(root->isIntroStickerDone());
        EXPECT_EQ(root->hasMenuStarted(), c.isLoadingFirst);
        if (!c.isLoadingFirst) {
            finishStage();
            finishStage();
            EXPECT_FALSE(root->hasMenuStarted());
            // The last stage starts the menu from within its own callback, with no clock turn in
            // between.
            finishStage();
            EXPECT_TRUE(root->hasMenuStarted());
        }
        // A copy of the pointer keeps the circle alive after the root lets go of it, so that its
        // parent can still be checked.
        const auto circle = root->loadingCircle();
        advance(Root::CROSS_FADE_SECONDS + 0.01);
        EXPECT_EQ(root->loadingCircle(), nullptr);
        EXPECT_EQ(circle->parent(), nullptr);
        // Gives the next case a new root and game state. After the last case the SetUp leaves a
        // prepared fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// A preload atlas without the title square has no intro sticker to wait for: the refusal is logged and the menu
// follows the loading.
TEST_F(RootSceneTest, aPreloadAtlasWithoutTheTitleSquareLogsItAndTheMenuFollowsTheLoading) {
    std::string xml(pelk::embedded::text("preload.xml"));
    const std::string name = "name=\"titleSquare\"";
    // Without a match, replace would be given a position past the end and throw.
    ASSERT_NE(xml.find(name), std::string::npos);
    xml.replace(xml.find(name), name.size(), "name=\"somethingElse\"");
    start(1, xml);
    loadQueue();
    for (int k = 0; k < 3; ++k) finishStage();
    // Opened only now, so the line it looks for comes from playIntro and not from the loading
    // before it.
    kit::LogCapture log;
    root->playIntro();
    EXPECT_TRUE(log.contains("titleSquare"));
    EXPECT_EQ(root->titleSquare(), nullptr);
    // No time passes between playIntro and these checks: with the loading already done, the call
    // itself has to start the menu.
    EXPECT_TRUE(root->isIntroStickerDone());
    EXPECT_TRUE(root->hasMenuStarted());
    advance(Root::CROSS_FADE_SECONDS + 0.05);
    EXPECT_TRUE(root->menuScene()->touchable());
}

TEST_F(RootSceneTest, theMenuSceneFadesInOverTheBackgroundAndTakesTheTitleSquareAndTheSilentMusic) {
    // Set before the music starts, so the sound plays at volume 0 and that is what the menu takes
    // over.
    pelk::GameState::instance().setEnabledMusic(false, false);
    start(0);
    root->startMusic();
    // By the end of this the music exists and the first stage has been asked for, which
    // finishStage needs.
    advance(Root::MUSIC_DELAY + 0.05);
    for (int k = 0; k < 3; ++k) finishStage();
    root->playIntro();
    const auto square = root->titleSquare();
    advance(Root::INTRO_STICKER_SECONDS + 0.01);
    const auto table = root->menuScene();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->parent(), root.get());
    EXPECT_EQ(table->music(), root->soundInstance);
    EXPECT_DOUBLE_EQ(table->musicVolume()->volume, 0);
    EXPECT_EQ(table->background(), root->background());
    // The menu takes no touches until it has faded in completely.
    EXPECT_FALSE(table->touchable());
    EXPECT_LT(table->alpha(), 0.05);

    advance(Root::CROSS_FADE_SECONDS / 2);
    EXPECT_TRUE(table->visible());
    // The tolerance allows for the fade having begun part of the way through a clock step.
    EXPECT_NEAR(table->alpha(), 0.5, 0.1);
    EXPECT_EQ(square->parent(), root.get());
    // Noted while the square is still the root's child, for the comparison after the move.
    const double squareY = square->y();
    advance(Root::CROSS_FADE_SECONDS / 2 + 0.05);
    EXPECT_TRUE(table->touchable());
    EXPECT_DOUBLE_EQ(table->alpha(), 1);
    EXPECT_EQ(square->parent(), table->titlePage().get());
    // Its new parent lies inside the pages, so their offset is taken off and the square keeps its
    // place on the screen.
    EXPECT_DOUBLE_EQ(square->y(), squareY - table->pages()->y());
    // The root keeps only the background and the menu.
    EXPECT_EQ(root->numChildren(), 2);
}

TEST_F(RootSceneTest, theTitleSquarePeelsOnFromTheTopLeftWhereTheMidLayoutPutsIt) {
    start(0);
    root->playIntro();
    const auto square = root->titleSquare();
    ASSERT_NE(square, nullptr);
    // The middle of the 256-unit art.
    EXPECT_DOUBLE_EQ(square->pivotX(), 128);
    EXPECT_DOUBLE_EQ(square->pivotY(), 128);
    EXPECT_DOUBLE_EQ(square->x(), 320);
    // The height gives y = 227.2 and a scale of 0.568 * 1.8 + 0.4 = 1.4224.
    EXPECT_DOUBLE_EQ(square->y(), 0.2 * 1136);
    EXPECT_DOUBLE_EQ(square->scaleX(), 1136.0 / 2000 * 1.8 + 0.4);
    const auto& node = *square->animationNode;
    advance(Root::TITLE_PEEL_DELAY);
    EXPECT_DOUBLE_EQ(node.x(), Root::TITLE_FOLD_OFFSET);
    EXPECT_DOUBLE_EQ(node.y(), Root::TITLE_FOLD_OFFSET);
    advance(Root::TITLE_PEEL_Y_SECONDS);
    EXPECT_NEAR(node.y(), 0, 1e-9);
    // The two axes run for different times: y has arrived while x is still on its way from the
    // negative side, so x needs the rest of its own time below.
    EXPECT_LT(node.x(), -1);
    advance(Root::TITLE_PEEL_X_SECONDS - Root::TITLE_PEEL_Y_SECONDS);
    EXPECT_NEAR(node.x(), 0, 1e-9);
}

TEST_F(RootSceneTest, theMusicStartsAfterItsDelayAndPlaysSilentWithTheOptionOff) {
    for (const bool isOn : {true, false}) {
        SCOPED_TRACE(isOn);
        // Set in each pass, because the SetUp at the end of the one before has replaced the game
        // state.
        pelk::GameState::instance().setEnabledMusic(isOn, false);
        start(0);
        root->startMusic();
        advance(Root::MUSIC_DELAY - 0.05);
        EXPECT_EQ(root->soundInstance, nullptr);
        // Goes from 0.05 s before the delay's end to 0.05 s after it.
        advance(0.1);
        ASSERT_NE(root->soundInstance, nullptr);
        EXPECT_EQ(root->isMusicAudible(), isOn);
        EXPECT_DOUBLE_EQ(root->soundInstance->volume(), isOn ? 1 : 0);
        // With the option off the sound still runs, at volume 0; it is not stopped.
        EXPECT_TRUE(root->soundInstance->isPlaying());
        TearDown();
        SetUp();
    }
}

TEST_F(RootSceneTest, aDeactivationBeforeTheMenuSilencesTheMusicAndAfterItTheMenuSceneDoes) {
    start(0);
    // Sent before there is a sound to silence, so the root has to remember it; the second one,
    // below, finds the sound in place.
    stage->dispatchEventWith(kit::Stage::DEACTIVATE);
    EXPECT_FALSE(root->isMusicAudible());
    root->startMusic();
    advance(Root::MUSIC_DELAY + 0.05);
    ASSERT_NE(root->soundInstance, nullptr);
    stage->dispatchEventWith(kit::Stage::DEACTIVATE);
    EXPECT_DOUBLE_EQ(root->soundInstance->volume(), 0);
    EXPECT_FALSE(root->isMusicAudible());

    // From the menu on, the menu scene owns the music: it silences it through its own volume setting.
    root->soundInstance->setVolume(1);
    loadQueue();
    for (int k = 0; k < 3; ++k) finishStage();
    root->playIntro();
    advance(Root::INTRO_STICKER_SECONDS + 0.05);
    ASSERT_TRUE(root->hasMenuStarted());
    const auto& table = root->menuScene();
    // Silenced during the intro, the music stays silent in the menu until a fade brings it in.
    EXPECT_DOUBLE_EQ(table->musicVolume()->volume, 0);
    // Made audible again through the menu's setting and on the channel itself, so the zeros below
    // can only come from the DEACTIVATE.
    table->musicVolume()->volume = 0.8;
    table->musicVolume()->applyTo(root->soundInstance.get());
    stage->dispatchEventWith(kit::Stage::DEACTIVATE);
    EXPECT_DOUBLE_EQ(table->musicVolume()->volume, 0);
    EXPECT_DOUBLE_EQ(root->soundInstance->volume(), 0);
}

TEST_F(RootSceneTest, aRootDestroyedMidLoadingLeavesNothingToFire) {
    start();
    root->startMusic();
    root->playIntro();
    // A single turn leaves the loading begun but not finished, with the music and the intro also
    // asked for.
    loop.runDue();
    stage->removeChildren(0, -1, true);
    root.reset();
    // Runs whatever is left on the run loop; after it, advance gives the animation clock its
    // chance. A callback that still reached for the destroyed root would show here.
    for (int turn = 0; turn < 1000 && loop.hasPending(); ++turn) {
        now += 1;
        loop.runDue();
    }
    advance(5);
    // A queue that runs through asks the platform for the save once, so 0 shows that the loading
    // did not carry on without its root.
    EXPECT_EQ(platform->loadSaveCalls, 0);
}

}  // namespace
