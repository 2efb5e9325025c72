/*
 * Runs the shared thumbnail cache against the project's real puzzles and themes in a GL context
 * and checks what it draws, when, and what it releases. Two clocks drive the work: the run loop's
 * millisecond clock delivers theme atlases, and the juggler steps the drawing from one picture to
 * the next. Finished pictures are regions of a render texture shared by one stage, so the tests
 * reach a sheet through a picture's parent and read its pixels back. The cache, juggler, run loop
 * and asset root are process-wide, so the fixture empties them before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenshotSupport.h"
#include "game/data/ColourTheme.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/ThumbnailCache.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Sprite.h"
#include "kit/render/GlFixture.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using pelk::ThumbnailCache;

const fs::path ASSETS = fs::path(PELK_SOURCE_DIR) / "assets";
constexpr double FRAME_SECONDS = 1.0 / 60;
// The phones' "Table" item "puzzleRender".
constexpr double CELL_WIDTH = 213;
constexpr double CELL_HEIGHT = 131;

// EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be used
// in a function that returns one.
std::shared_ptr<pelk::LayoutData> tableLayout() {
    auto doc = kit::XmlDocument::parse(R"(<LayoutData name="Table">
        <item name="puzzleRender" x="-2" y="4" width="213" height="131"/></LayoutData>)");
    auto layout = std::make_shared<pelk::LayoutData>();
    EXPECT_TRUE(layout->initWithXML(doc.root()));
    return layout;
}

// Builds a stage that is handed straight to the cache and never registered with the lister, so its
// theme and puzzle names may be ones that do not exist.
std::shared_ptr<const pelk::StageData> stage(const std::string& theme, std::vector<std::string> puzzles) {
    auto data = std::make_shared<pelk::StageData>();
    data->name = "Fixture";
    data->theme = theme;
    data->puzzles = std::move(puzzles);
    return data;
}

// The shipped puzzles, themes, theme atlases and overlays, with a "Table" layout of the phones' cell size, on a
// hand-driven millisecond clock and animation clock.
class ThumbnailCacheTest : public kit::testing::GlTest {
protected:
    // Order matters here. The loop is emptied and put on the test's own clock before any asset is
    // queued, so loading advances only inside pump(). The layout is added and the assets are
    // published through Root once loading has finished, and the stage count is checked last
    // because it reads the finished set.
    void SetUp() override {
        GlTest::SetUp();
        loop.clear();
        // The lambda reads the fixture's `now` through `this`, so the old clock source has to be
        // put back before the fixture is destroyed.
        previousClock = loop.setClockSource([this] { return now; });
        juggler.purge();
        pelk::ResManager::instance().clear();
        pelk::ResManager::instance().addDirectories({ASSETS / "themeTextures_png"});
        cache.clear();
        pelk::PuzzleLister::instance().clear();
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        assets->enqueue(std::vector<pelk::VandrelAssetManager::Asset>{
            ASSETS / "puzzles", ASSETS / "themes", ASSETS / "textures_png" / "1x" / "overlayScreen.png",
            ASSETS / "textures_png" / "1x" / "overlayMultiply.png"});
        assets->loadQueue();
        pump();
        ASSERT_FALSE(assets->isLoading());
        assets->addLayout("Table", tableLayout());
        pelk::Root::assets = assets;
        ASSERT_EQ(stages().size(), 8u);
    }
    // The cache is cleared first, while the assets still exist, because stopping its cachers also
    // gives theme atlases back. The clock source is restored only after the loop has been emptied,
    // so nothing left in it can run on another clock.
    void TearDown() override {
        cache.clear();
        juggler.purge();
        pelk::Root::assets.reset();
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::completionData = nullptr;
        pelk::ResManager::instance().clear();
        loop.clear();
        loop.setClockSource(previousClock);
        GlTest::TearDown();
    }

    // Runs the millisecond clock until nothing waits: theme atlases arrive this way.
    void pump() {
        // Each turn is one millisecond, so work due in 5 ms runs on the fifth turn. The bound of
        // 100000 turns, 100 simulated seconds, makes a loop that never empties end in a failed
        // expectation instead of a hang.
        for (int turn = 0; turn < 100000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    // One frame: what the millisecond clock has due, then one step of the animation clock.
    void frame() {
        // Pumping first means that an atlas which is due has arrived before the juggler steps, so
        // a frame is not lost waiting for it.
        pump();
        juggler.advanceTime(FRAME_SECONDS);
    }

    const std::vector<std::shared_ptr<const pelk::StageData>>& stages() const {
        return pelk::PuzzleLister::instance().stageDatas();
    }
    std::shared_ptr<const pelk::StageData> stageNamed(const std::string& name) const {
        return pelk::PuzzleLister::instance().getStageByName(name);
    }
    // Counts by looking each name up in the cache, so it needs no knowledge of the cacher's own
    // progress.
    int picturesOf(const pelk::StageData& data) const {
        int count = 0;
        for (const auto& name : data.puzzles) count += cache.getThumbForPuzzle(name) ? 1 : 0;
        return count;
    }
    // Gives null both for a missing picture and for a picture whose parent is not a render
    // texture.
    static std::shared_ptr<kit::RenderTexture> sheetOf(const std::shared_ptr<kit::Texture>& picture) {
        return picture ? std::dynamic_pointer_cast<kit::RenderTexture>(picture->parent()) : nullptr;
    }
    // Caches the stage; true once its callback has come.
    std::shared_ptr<bool> cacheStage(const std::shared_ptr<const pelk::StageData>& data) {
        // The callback holds its own reference to the flag, so it may run late, or never, without
        // depending on the caller's copy.
        auto done = std::make_shared<bool>(false);
        cache.cacheSingleStage(data, [done] { *done = true; });
        return done;
    }

    // The resource manager reports every file it registers and loads.
    kit::LogCapture quiet;
    ThumbnailCache& cache = ThumbnailCache::instance();
    kit::Juggler& juggler = kit::Juggler::instance();
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    // In milliseconds, unlike FRAME_SECONDS. It moves only in pump().
    double now = 1000;
    std::shared_ptr<pelk::VandrelAssetManager> assets;
};

// Ten steps for nine pictures: the pump that brings the atlas draws the first, eight frames draw
// numbers 2 to 9, and a tenth step finds nothing left and reports.
TEST_F(ThumbnailCacheTest, aStageIsDrawnOnePictureAFrameLastPuzzleFirstIntoOneSheet) {
    const auto stageA = stageNamed("A");
    ASSERT_TRUE(stageA);
    const auto theme = assets->getTheme(stageA->theme);
    auto done = cacheStage(stageA);
    // The request returns before anything is drawn, because the atlas has yet to arrive.
    EXPECT_EQ(picturesOf(*stageA), 0);

    // The atlas arrives on the millisecond clock and the first picture is drawn at once.
    pump();
    EXPECT_TRUE(theme->atlas);
    EXPECT_EQ(picturesOf(*stageA), 1);
    EXPECT_TRUE(cache.getThumbForPuzzle(stageA->puzzles.back()));
    for (int drawn = 2; drawn <= 9; ++drawn) {
        frame();
        EXPECT_EQ(picturesOf(*stageA), drawn);
    }
    EXPECT_FALSE(*done);
    // The frame after the last picture finds nothing left: the atlas goes back and the caller hears.
    frame();
    EXPECT_TRUE(*done);
    EXPECT_FALSE(theme->atlas);
    EXPECT_EQ(cache.numCachersRunning(), 0u);

    const auto sheet = sheetOf(cache.getThumbForPuzzle(stageA->puzzles[0]));
    ASSERT_TRUE(sheet);
    EXPECT_DOUBLE_EQ(sheet->width(), 3 * CELL_WIDTH);
    EXPECT_DOUBLE_EQ(sheet->height(), 3 * CELL_HEIGHT);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(stageA->puzzles[static_cast<std::size_t>(k)]);
        const auto picture = cache.getThumbForPuzzle(stageA->puzzles[static_cast<std::size_t>(k)]);
        EXPECT_EQ(sheetOf(picture), sheet);
        // Drawing starts with the last puzzle, so the cells run backwards. Puzzle 8 is in cell 0
        // at (0, 0), while puzzle 0 is in cell 8, column 2 and row 2, at (426, 262).
        const int cell = 8 - k;
        const kit::Rectangle region = picture->region();
        EXPECT_DOUBLE_EQ(region.x, CELL_WIDTH * (cell % 3));
        EXPECT_DOUBLE_EQ(region.y, CELL_HEIGHT * (cell / 3));
        // The cells are 213 apart but a picture shows only 211 of that, which leaves a strip of 2
        // units between neighbours in a row.
        EXPECT_DOUBLE_EQ(region.width, CELL_WIDTH - 2);
        EXPECT_DOUBLE_EQ(region.height, CELL_HEIGHT);
    }
}

TEST_F(ThumbnailCacheTest, everyStageGetsItsOwnSheetOfNinePicturesOneStageAfterTheOther) {
    // As the root scene asks: the next stage from the callback of the one before.
    std::size_t started = 0;
    int callbacks = 0;
    // The function passes itself on as the callback and captures the local counters by reference,
    // so they must outlive the chain. The first call is made by the test and is not counted. The
    // call after the eighth stage raises the count to 8 and starts nothing more.
    std::function<void()> next = [&] {
        if (started > 0) ++callbacks;
        // The index moves on before cacheSingleStage is entered, so a stage that called back at
        // once would already see the next one.
        if (started < stages().size()) cache.cacheSingleStage(stages()[started++], next);
    };
    next();
    auto total = [&] {
        int count = 0;
        for (const auto& data : stages()) count += picturesOf(*data);
        return count;
    };
    int frames = 0;
    for (; frames < 400 && callbacks < static_cast<int>(stages().size()); ++frames) {
        pump();
        // Taken after the pump, because a stage's first picture is drawn when its atlas arrives.
        // Only what the animation step itself adds is held to one picture.
        const int before = total();
        juggler.advanceTime(FRAME_SECONDS);
        EXPECT_LE(total() - before, 1) << "frame " << frames;
    }
    ASSERT_EQ(callbacks, 8);
    // Each stage takes nine of these frames: its first picture comes with the pump, eight steps
    // draw the rest and a ninth reports. Eight stages make 72.
    EXPECT_GE(frames, 72);

    std::set<const kit::Texture*> sheets;
    for (const auto& data : stages()) {
        SCOPED_TRACE(data->name);
        EXPECT_EQ(picturesOf(*data), 9);
        // A set of parent pointers: one entry means that all nine pictures share a sheet. The
        // final count of 8 then shows that no two stages share one.
        std::set<const kit::Texture*> own;
        for (const auto& name : data->puzzles) own.insert(sheetOf(cache.getThumbForPuzzle(name)).get());
        EXPECT_EQ(own.size(), 1u);
        sheets.insert(own.begin(), own.end());
        EXPECT_FALSE(assets->getTheme(data->theme)->atlas);
    }
    EXPECT_EQ(sheets.size(), 8u);

    // Every sheet on one picture, two to a row, over the paper of the stage pages.
    auto contact = std::make_shared<kit::Sprite>();
    for (std::size_t index = 0; index < stages().size(); ++index) {
        auto image = std::make_shared<kit::Image>(sheetOf(cache.getThumbForPuzzle(stages()[index]->puzzles[0])));
        // Index 5 goes to column 1, row 2, at (639, 786). Eight sheets fill four rows, which gives
        // the 6 by 12 cells of the screenshot.
        image->setPosition(3 * CELL_WIDTH * (index % 2), 3 * CELL_HEIGHT * (index / 2));
        contact->addChild(image);
    }
    pelk::test::saveScreenshot(*contact, 6 * CELL_WIDTH, 12 * CELL_HEIGHT, 0xEDE6D6, "thumbnailSheets");
}

// Compares the cached pictures with colours measured from the theme's own textures, so no colour
// value is written into the test.
TEST_F(ThumbnailCacheTest, aCellOfAPictureHasItsColourOfTheStageTheme) {
    const auto stageA = stageNamed("A");
    const auto theme = assets->getTheme(stageA->theme);
    // Each paper colour as the picture shows it, before the overlays: the still square drawn at a tile's size.
    std::vector<std::uint32_t> paper;
    // The atlas is loaded here just to measure the papers and is unloaded again below, so that the
    // cacher has to load it for itself.
    theme->loadAssets([] {});
    pump();
    const auto statics = pelk::ColourTheme::getStaticTextures(*theme);
    ASSERT_TRUE(statics);
    for (const auto& still : *statics) {
        auto tile = std::make_shared<kit::Image>(still);
        tile->setScale(13.0 / still->width());
        auto target = kit::RenderTexture::create(13, 13);
        target->draw(*tile);
        // (6, 6) is the middle pixel of the 13 by 13 target, away from the edges of the square.
        paper.push_back(pixel(target->readPixels(), 6, 6));
    }
    theme->unloadAssets();
    ASSERT_EQ(paper.size(), 3u);

    auto done = cacheStage(stageA);
    for (int turn = 0; turn < 20 && !*done; ++turn) frame();
    ASSERT_TRUE(*done);
    const auto sheet = sheetOf(cache.getThumbForPuzzle(stageA->puzzles[0]));
    const kit::Bitmap pixels = sheet->readPixels();
    kit::Image picture(sheet);
    pelk::test::saveScreenshot(picture, sheet->width(), sheet->height(), 0xEDE6D6, "thumbnailSheetA");
    // Adds up the differences of the three low bytes and ignores the top one, the alpha. For
    // 0x102030 and 0x112233 the result is 1 + 2 + 3 = 6.
    auto distance = [](std::uint32_t a, std::uint32_t b) {
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return sum;
    };
    // Contain: 1.7 units of margin at the left, 13 units a tile.
    for (const auto& name : stageA->puzzles) {
        const auto puzzle = assets->getPuzzle(name);
        const kit::Rectangle region = cache.getThumbForPuzzle(name)->region();
        const auto colours = puzzle->colours();
        // A puzzle has 160 cells in rows of 16. A step of 7 samples 23 of them, and since 7 and 16
        // share no factor the samples reach every column.
        for (int i = 0; i < 160; i += 7) {
            const int colour = colours[static_cast<std::size_t>(i)];
            SCOPED_TRACE(name + " cell " + std::to_string(i) + " colour " + std::to_string(colour));
            // Aims at the middle of the tile. Cell 21 is column 5, row 1, so x is 1.7 + 13 * 5.5 =
            // 73.2 and y is 13 * 1.5 = 19.5, truncated to pixel (73, 19) when the region starts at
            // the origin.
            const std::uint32_t shown = pixel(pixels, int(region.x + 1.7 + 13 * (i % 16 + 0.5)), int(region.y + 13 * (i / 16 + 0.5)));
            // Colours count from 1 and the paper list from 0. A 0 would wrap round to a huge index
            // below, so the test stops here first.
            ASSERT_GE(colour, 1);
            const std::uint32_t expected = paper[static_cast<std::size_t>(colour - 1)];
            // The overlays shade the paper a little; every other colour of the theme is further away.
            EXPECT_TRUE(kit::testing::isNear(shown, expected, 24));
            for (std::size_t other = 0; other < paper.size(); ++other) {
                if (other == static_cast<std::size_t>(colour - 1)) continue;
                EXPECT_LT(distance(shown, expected), distance(shown, paper[other]));
            }
        }
    }
}

// Pictures already in the cache are neither redrawn nor given a cell in the new sheet.
TEST_F(ThumbnailCacheTest, onlyTheMissingPicturesAreDrawnFromTheFirstCellOn) {
    const auto stageA = stageNamed("A");
    std::vector<std::shared_ptr<kit::Texture>> earlier;
    for (int k = 0; k < 5; ++k) {
        earlier.push_back(kit::Texture::empty(4, 4));
        cache.addThumbForPuzzle(stageA->puzzles[static_cast<std::size_t>(k)], earlier.back());
    }
    auto done = cacheStage(stageA);
    for (int turn = 0; turn < 20 && !*done; ++turn) frame();
    ASSERT_TRUE(*done);
    // Compares pointers, so even an identical picture drawn in place of the earlier one would
    // fail.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(cache.getThumbForPuzzle(stageA->puzzles[static_cast<std::size_t>(k)]), earlier[static_cast<std::size_t>(k)]);
    // Puzzles 9, 8, 7 and 6 of the stage, in that order, in cells (0, 0), (1, 0), (2, 0) and (0, 1).
    const std::pair<int, kit::Point> drawn[] = {{8, {0, 0}}, {7, {213, 0}}, {6, {426, 0}}, {5, {0, 131}}};
    for (const auto& [k, origin] : drawn) {
        SCOPED_TRACE(k);
        const kit::Rectangle region = cache.getThumbForPuzzle(stageA->puzzles[static_cast<std::size_t>(k)])->region();
        EXPECT_DOUBLE_EQ(region.x, origin.x);
        EXPECT_DOUBLE_EQ(region.y, origin.y);
    }
}

// None of these cases may depend on a clock, so the callback is checked straight after the
// request, without a pump or a frame.
TEST_F(ThumbnailCacheTest, aStageWithNothingToDrawCallsBackAtOnceWithoutLoadingAnAtlas) {
    const auto stageA = stageNamed("A");
    for (const auto& name : stageA->puzzles) cache.addThumbForPuzzle(name, kit::Texture::empty(4, 4));
    const auto premium = stageNamed("5C1");
    // This is the default theme that an unknown name falls back to. With it gone, the last case
    // has no theme at all, and its puzzles are uncached, so the missing theme is what ends it.
    assets->removeTheme("theme5Col");
    const struct Case {
        const char* label;
        std::shared_ptr<const pelk::StageData> stage;
    } cases[] = {
        {"every picture cached", stageA},
        {"no stage", nullptr},
        {"neither its theme nor the default theme exists", stage("themeGone", premium->puzzles)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kit::LogCapture quiet;
        auto done = cacheStage(c.stage);
        EXPECT_TRUE(*done);
        EXPECT_FALSE(loop.hasPending());
        EXPECT_EQ(cache.numCachersRunning(), 0u);
    }
    EXPECT_FALSE(assets->getTheme(stageA->theme)->atlas);
    EXPECT_EQ(picturesOf(*premium), 0);
}

TEST_F(ThumbnailCacheTest, aNameWithoutARecordUsesNoCellAndAForeignPuzzleWithoutItsAtlasIsLeftEmpty) {
    // A puzzle of stage 5C1 takes that stage's theme, whose atlas this stage does not load.
    const auto foreign = stageNamed("5C1")->puzzles[0];
    // Worked through from the back: the foreign puzzle takes cell 0, the two names without a
    // record take none, and SAL1_TwoSides takes cell 1 at x = 213.
    auto done = cacheStage(stage("theme1_three", {"SAL1_TwoSides", "", "noSuchPuzzle", foreign}));
    for (int turn = 0; turn < 20 && !*done; ++turn) frame();
    ASSERT_TRUE(*done);
    EXPECT_FALSE(cache.getThumbForPuzzle(""));
    EXPECT_FALSE(cache.getThumbForPuzzle("noSuchPuzzle"));
    const auto empty = cache.getThumbForPuzzle(foreign);
    const auto drawn = cache.getThumbForPuzzle("SAL1_TwoSides");
    ASSERT_TRUE(empty && drawn);
    EXPECT_DOUBLE_EQ(empty->region().x, 0);
    EXPECT_DOUBLE_EQ(drawn->region().x, CELL_WIDTH);
    const kit::Bitmap pixels = sheetOf(drawn)->readPixels();
    // The top byte is alpha. The foreign puzzle has a picture, but its cell was left transparent,
    // while the same spot one cell to the right is opaque.
    EXPECT_EQ(pixel(pixels, 100, 60) >> 24, 0u);
    EXPECT_EQ(pixel(pixels, 213 + 100, 60) >> 24, 0xFFu);
}

TEST_F(ThumbnailCacheTest, anUnknownStageThemeDrawsWithTheDefaultThemeLoggedOncePerName) {
    // Puzzles outside every stage, without a theme of their own, draw with the default theme too.
    for (const char* name : {"looseA", "looseB"}) {
        auto puzzle = std::make_shared<pelk::PuzzleData>();
        ASSERT_TRUE(puzzle->initEmpty());
        puzzle->name = name;
        // An empty name leaves the puzzle without a theme, so it cannot bring in one that differs
        // from the stage's fallback.
        puzzle->setTheme("");
        assets->addPuzzle(name, puzzle);
    }
    kit::LogCapture log;
    for (const char* name : {"looseA", "looseB"}) {
        auto done = cacheStage(stage("themeGone", {name}));
        for (int turn = 0; turn < 20 && !*done; ++turn) frame();
        ASSERT_TRUE(*done) << name;
        const auto picture = cache.getThumbForPuzzle(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(pixel(sheetOf(picture)->readPixels(), 100, 60) >> 24, 0xFFu) << name;
    }
    std::vector<std::string> lines;
    // Other code writes to the same log, so only the cache's own lines are kept. Both runs ask for
    // "themeGone", yet a single line is expected.
    for (const auto& line : log.lines()) {
        if (line.starts_with("[ThumbnailCache]")) lines.push_back(line);
    }
    EXPECT_EQ(lines, std::vector<std::string>{R"([ThumbnailCache] no theme "themeGone": drawn with "theme5Col")"});
    EXPECT_FALSE(assets->getTheme("theme5Col")->atlas);
}

TEST_F(ThumbnailCacheTest, aClearedCacheStopsItsCachersWithoutACallbackAndGivesTheAtlasBack) {
    const auto stageA = stageNamed("A");
    const auto theme = assets->getTheme(stageA->theme);
    // Clears once while the atlas is still loading and once partway through the drawing. The
    // second pass also shows that a cleared cache accepts the same stage again.
    for (const int picturesBeforeClear : {0, 3}) {
        SCOPED_TRACE(picturesBeforeClear);
        auto done = cacheStage(stageA);
        // 0: the atlas is still on its way.
        if (picturesBeforeClear > 0) {
            pump();
            for (int turn = 0; turn < 20 && picturesOf(*stageA) < picturesBeforeClear; ++turn) frame();
            ASSERT_EQ(picturesOf(*stageA), picturesBeforeClear);
        }
        cache.clear();
        // Twice the ten steps that a whole stage needs, so a cacher that survived the clear would
        // have drawn pictures and called back by now.
        for (int turn = 0; turn < 20; ++turn) frame();
        EXPECT_FALSE(*done);
        EXPECT_EQ(picturesOf(*stageA), 0);
        EXPECT_FALSE(theme->atlas);
        EXPECT_EQ(juggler.size(), 0u);
    }
}

}  // namespace
