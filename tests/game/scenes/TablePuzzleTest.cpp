#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PuzzleFlowWorld.h"
#include "game/data/ResumeData.h"
#include "game/view/DebugPage.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/ScreenshotSupport.h"
#include "game/view/Sticker.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/sound/SoundTransform.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/text/TextField.h"
#include "kit/ui/List.h"
#include "kit/util/Log.h"

namespace {

namespace fs = std::filesystem;
using menu_test::PuzzleFlowWorld;
using pelk::GameState;
using pelk::Table;

// Gold 1, silver 2: its left half is colour 1, its right half colour 2. Its tutorial lets it be played with colour
// 1 alone.
constexpr const char* TWO_SIDES = "SAL1_TwoSides";
// Gold 1, silver 2: a box of colour 2 (columns 4 to 10, rows 3 to 6) in a border of colour 3.
constexpr const char* BOX = "SAL2_Box";

// Moves on the border of the box puzzle that end it after `count` moves: colours 1 and 3 in turn keep two colours on
// the grid, colour 2 makes it one.
void solveBoxIn(PuzzleFlowWorld& world, int count) {
    for (int k = 1; k < count; ++k) world.move(1, 1, k % 2 == 1 ? 1 : 3);
    world.move(1, 1, 2);
}

std::size_t progressFileCount() {
    const fs::path folder = kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK/progress");
    if (!fs::exists(folder)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::shared_ptr<kit::DisplayObjectContainer> placeOf(Table& table, const std::string& stage, const std::string& puzzle) {
    auto page = std::dynamic_pointer_cast<pelk::StagePage>(table.pages()->getChildByName(stage));
    return page ? page->place(puzzle) : nullptr;
}

std::string labelOf(Table& table, const std::string& stage, const std::string& puzzle) {
    auto place = placeOf(table, stage, puzzle);
    auto holder =
        place ? std::dynamic_pointer_cast<kit::DisplayObjectContainer>(place->getChildByName("label")) : nullptr;
    auto field = holder ? std::dynamic_pointer_cast<kit::TextField>(holder->getChildByName("label")) : nullptr;
    return field ? field->text() : "";
}

// The result diamond on the place of a puzzle of stage A, or null.
std::shared_ptr<kit::DisplayObject> diamondOf(Table& table, const std::string& puzzle) {
    const int k = Table::getNumberOfPuzzle(puzzle, pelk::PuzzleLister::instance().getStageByName("A")->puzzles);
    const auto place = placeOf(table, "A", puzzle);
    return place ? place->getChildByName(pelk::StagePage::ICON_PREFIX + std::to_string(k)) : nullptr;
}

double now() { return kit::Juggler::instance().elapsedTime(); }

// A tap on a place opens its puzzle grown out of the thumbnail; its stored solution, played by touches, is recorded,
// saved (a fresh progress store reads it back) and drawn on its place. Pictures of the opening and the landing at
// both phone heights are left under build/screens.
TEST(TablePuzzle, aPuzzleOpenedFromItsPlaceIsSolvedRecordedSavedAndShownOnItsPlace) {
    for (bool isTall : {false, true}) {
        const std::string size = isTall ? "1136" : "960";
        SCOPED_TRACE(size);
        PuzzleFlowWorld world(isTall, true);
        Table& table = world.start();
        world.chooseClassic();
        const auto place = placeOf(table, "A", TWO_SIDES);
        ASSERT_TRUE(place);
        const kit::Rectangle thumbnail = place->getChildByName("render")->getBounds(world.stage.get());

        world.tap(*place->getChildByName(TWO_SIDES));
        ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && table.openPuzzle()->parent() == &table; }));
        pelk::Game& scene = *table.openPuzzle();
        EXPECT_TRUE(table.isBusyAnimating());
        EXPECT_FALSE(scene.touchable());
        // The grow starts with the grid over the thumbnail.
        const kit::Rectangle grid = scene.puzzleView()->gridView()->getBounds(world.stage.get());
        EXPECT_NEAR(grid.x, thumbnail.x, 2);
        EXPECT_NEAR(grid.width, thumbnail.width, 2);
        EXPECT_NEAR(grid.y, thumbnail.y, 2);
        world.advance(0.5);
        world.draw()->readPixels().savePng(pelk::test::screenshotPath("puzzle_opening_" + size).string());

        world.advance(0.55);
        EXPECT_DOUBLE_EQ(scene.scaleX(), 1);
        EXPECT_DOUBLE_EQ(scene.x(), 0);
        EXPECT_DOUBLE_EQ(scene.y(), 0);
        EXPECT_TRUE(scene.touchable());
        EXPECT_FALSE(table.isBusyAnimating());
        EXPECT_TRUE(table.pages()->visible());
        world.advance(2);
        EXPECT_FALSE(table.pages()->visible());

        world.playSolution();
        EXPECT_EQ(world.moves(), 1);
        // The last frame of the shrink: the folded result on its place, where its diamond is drawn next.
        ASSERT_TRUE(world.playUntil([&] {
            const auto open = table.openPuzzle();
            if (open && open->puzzleView()->scaleX() < 0.3) {
                world.draw()->readPixels().savePng(pelk::test::screenshotPath("result_landing_" + size).string());
            }
            return !open;
        }));

        EXPECT_EQ(GameState::instance().isLevelDone(TWO_SIDES), 1);
        EXPECT_EQ(PuzzleFlowWorld::resultEvents(TWO_SIDES),
                  (std::vector<std::string>{"First Complete: SAL1_TwoSides", "First Perfect: SAL1_TwoSides"}));
        EXPECT_TRUE(place->getChildByName("icon0"));
        EXPECT_EQ(labelOf(table, "A", TWO_SIDES), "1");
        EXPECT_TRUE(table.pages()->visible());
        EXPECT_TRUE(table.pages()->touchable());
        EXPECT_FALSE(table.isTutorial());

        world.restart();
        EXPECT_EQ(GameState::instance().isLevelDone(TWO_SIDES), 1);
    }
}

// Results of the box puzzle (gold 1, silver 2) against the best before: what is kept on screen and shrunk onto its
// place, what is recorded and reported.
TEST(TablePuzzle, aResultIsShrunkRecordedAndReportedOnlyWhenItBeatsTheBest) {
    struct Case {
        int bestBefore;
        int moves;
        bool isShrunk;
        int bestAfter;
        std::vector<std::string> events;
    };
    const std::string complete = std::string("First Complete: ") + BOX;
    const std::string perfect = std::string("First Perfect: ") + BOX;
    const std::vector<Case> cases = {
        {0, 1, true, 1, {complete, perfect}},
        {0, 2, true, 2, {complete}},
        {0, 3, false, 3, {}},
        {2, 2, true, 2, {}},
        {2, 1, true, 1, {perfect}},
        {1, 2, false, 1, {}},
        {2, 3, false, 2, {}},
        {5, 3, false, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("best " + std::to_string(c.bestBefore) + ", moves " + std::to_string(c.moves));
        PuzzleFlowWorld world;
        GameState::instance().setLevelDone(TWO_SIDES, 1, false);
        if (c.bestBefore > 0) GameState::instance().setLevelDone(BOX, c.bestBefore, false);
        Table& table = world.start();
        world.chooseClassic();
        world.openFromPlace(BOX);
        kit::LogCapture log;
        solveBoxIn(world, c.moves);
        bool wasShrunk = false;
        ASSERT_TRUE(world.playUntilMenu(&wasShrunk));
        EXPECT_EQ(wasShrunk, c.isShrunk);
        EXPECT_EQ(GameState::instance().isLevelDone(BOX), c.bestAfter);
        EXPECT_EQ(PuzzleFlowWorld::resultEvents(BOX), c.events);
        EXPECT_FALSE(log.contains("submitted achievement: failed_first"));
        EXPECT_FALSE(table.isBusyAnimating());
        // The place shows the best, whichever result came last; a best above silver shows nothing.
        EXPECT_EQ(labelOf(table, "A", BOX), c.bestAfter <= 2 ? std::to_string(c.bestAfter) : "");
    }
}

// A result of the tutorial puzzle that fails and does not beat its best submits "failed_first"; the same result as
// its first ever is recorded and submits nothing.
TEST(TablePuzzle, aFailedResultOfTheTutorialPuzzleThatBeatsNothingSubmitsFailedFirst) {
    for (int bestBefore : {2, 0}) {
        SCOPED_TRACE(bestBefore);
        PuzzleFlowWorld world;
        if (bestBefore > 0) GameState::instance().setLevelDone(TWO_SIDES, bestBefore, false);
        Table& table = world.start();
        world.chooseClassic();
        kit::LogCapture log;
        table.doneComplete(pelk::PuzzleLister::instance().getStageByName("A"), world.assets->getPuzzle(TWO_SIDES),
                           pelk::Reward::NOT_PASSED, 3);
        EXPECT_EQ(log.contains("submitted achievement: failed_first"), bestBefore != 0);
        EXPECT_EQ(GameState::instance().isLevelDone(TWO_SIDES), bestBefore != 0 ? bestBefore : 3);
    }
}

// Home leaves the puzzle: the scene slides off, a progress file is written though nothing changed, the menu comes
// back and takes touches, and the music returns.
TEST(TablePuzzle, homeSlidesThePuzzleAwayAndWritesProgress) {
    PuzzleFlowWorld world;
    Table& table = world.start();
    world.chooseClassic();
    pelk::Game& scene = world.openFromPlace(TWO_SIDES);
    world.advance(3);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 0);
    const std::size_t filesBefore = progressFileCount();

    world.tap(*scene.puzzleView()->homeButton());
    world.turn();
    EXPECT_TRUE(table.isBusyAnimating());
    EXPECT_TRUE(table.pages()->visible());
    EXPECT_EQ(progressFileCount(), filesBefore + 1);
    world.advance(0.3);
    EXPECT_DOUBLE_EQ(scene.x(), 0);
    world.advance(0.6);
    EXPECT_GT(scene.x(), 0);
    ASSERT_TRUE(world.playUntilMenu());
    EXPECT_FALSE(table.isBusyAnimating());
    EXPECT_TRUE(table.pages()->touchable());
    EXPECT_EQ(GameState::instance().isLevelDone(TWO_SIDES), 0);
    world.advance(7);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 1);
    // And the next tap opens a puzzle again.
    world.openFromPlace(TWO_SIDES);
}

// While a puzzle is open the screen stays awake and a black cover hides the menu's background; both are undone
// whichever way the puzzle is left.
TEST(TablePuzzle, aPuzzleKeepsTheScreenAwakeAndCoversTheBackgroundUntilItIsLeft) {
    for (bool isSolved : {false, true}) {
        SCOPED_TRACE(isSolved ? "solved" : "home");
        PuzzleFlowWorld world;
        auto desktop = std::make_shared<kit::RecordingDesktop>();
        const std::shared_ptr<void> restore(nullptr, [previous = kit::Desktop::install(desktop)](void*) {
            kit::Desktop::install(previous);
        });
        Table& table = world.start();
        world.chooseClassic();
        pelk::Game& scene = world.openFromPlace(TWO_SIDES);
        ASSERT_FALSE(desktop->screenSaverEnabled.empty());
        EXPECT_FALSE(desktop->screenSaverEnabled.back());
        ASSERT_TRUE(table.bgCover());
        world.advance(Table::COVER_FADE_IN_DELAY_SECONDS + Table::COVER_FADE_IN_SECONDS);
        EXPECT_DOUBLE_EQ(table.bgCover()->alpha(), 1);
        EXPECT_TRUE(table.bgCover()->visible());
        EXPECT_FALSE(world.background->visible());

        desktop->screenSaverEnabled.clear();
        if (isSolved) {
            world.playSolution();
        } else {
            world.tap(*scene.puzzleView()->homeButton());
        }
        ASSERT_TRUE(world.playUntilMenu());
        world.advance(Table::COVER_FADE_OUT_SECONDS + 0.1);
        EXPECT_TRUE(world.background->visible());
        EXPECT_DOUBLE_EQ(table.bgCover()->alpha(), 0);
        EXPECT_FALSE(table.bgCover()->visible());
        EXPECT_EQ(desktop->screenSaverEnabled, std::vector<bool>{true});
    }
}

// Without a thumbnail on its place a puzzle opens at full size.
TEST(TablePuzzle, aPlaceWithoutAThumbnailOpensThePuzzleAtFullSize) {
    PuzzleFlowWorld world;
    pelk::ThumbnailCache::instance().clear();
    Table& table = world.start();
    world.chooseClassic();
    world.tap(*placeOf(table, "A", TWO_SIDES)->getChildByName(TWO_SIDES));
    ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && table.openPuzzle()->parent() == &table; }));
    EXPECT_DOUBLE_EQ(table.openPuzzle()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(table.openPuzzle()->x(), 0);
    EXPECT_DOUBLE_EQ(table.openPuzzle()->y(), 0);
}

// The music-in-puzzles option is read as each puzzle opens: changed in a puzzle, it changes the next one.
TEST(TablePuzzle, theMusicInPuzzlesOptionTakesEffectAtTheNextPuzzle) {
    PuzzleFlowWorld world;
    Table& table = world.start();
    world.chooseClassic();
    pelk::Game& scene = world.openFromPlace(TWO_SIDES);
    world.advance(2.1);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 0);

    GameState::instance().setEnabledGameMusic(true);
    world.tap(*scene.puzzleView()->homeButton());
    ASSERT_TRUE(world.playUntilMenu());
    world.advance(7);
    world.openFromPlace(TWO_SIDES);
    world.advance(3);
    EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 1);
}

// A puzzle that no stage holds (one of the developer's) opens at full size, slides away once solved and leaves no
// trace in the progress.
TEST(TablePuzzle, aSolvedPuzzleThatNoStageHoldsSlidesAwayAndRecordsNothing) {
    PuzzleFlowWorld world;
    auto spare = std::make_shared<pelk::PuzzleData>(*world.assets->getPuzzle(TWO_SIDES));
    spare->name = "SpareTwoSides";
    world.assets->addPuzzle(spare->name, spare);
    auto& table = world.start();
    ASSERT_TRUE(table.openDirectly(spare->name));
    ASSERT_TRUE(world.playUntil([&] { return !table.isBusyAnimating(); }));
    const std::size_t filesBefore = progressFileCount();
    world.move(12, 5, 1);
    bool wasShrunk = false;
    ASSERT_TRUE(world.playUntilMenu(&wasShrunk));
    EXPECT_FALSE(wasShrunk);
    EXPECT_EQ(GameState::instance().isLevelDone(spare->name), 0);
    EXPECT_TRUE(PuzzleFlowWorld::resultEvents(spare->name).empty());
    EXPECT_EQ(progressFileCount(), filesBefore);
    EXPECT_FALSE(table.isBusyAnimating());
    // A name the game does not know opens nothing.
    EXPECT_FALSE(table.openDirectly("NoSuchPuzzle"));
    EXPECT_FALSE(table.isBusyAnimating());
}

// The tutorial runs whenever its puzzle opens from its place, solved or not, and never for another puzzle or for a
// resumed one.
TEST(TablePuzzle, theTutorialRunsWheneverItsPuzzleOpensFromItsPlace) {
    const auto hasStickers = [](const pelk::Game& scene) {
        for (const auto& sticker : scene.tutorialStickers()) {
            if (sticker) return true;
        }
        return false;
    };
    for (bool isSolved : {false, true}) {
        SCOPED_TRACE(isSolved ? "solved" : "never solved");
        PuzzleFlowWorld world;
        if (isSolved) GameState::instance().setLevelDone(TWO_SIDES, 1, false);
        Table& table = world.start();
        world.chooseClassic();
        EXPECT_TRUE(hasStickers(world.openFromPlace(TWO_SIDES)));
        if (!isSolved) continue;
        table.discardActivePuzzle(world.scene());
        ASSERT_TRUE(world.playUntilMenu());
        EXPECT_FALSE(hasStickers(world.openFromPlace(BOX)));
    }
    PuzzleFlowWorld world;
    auto record = std::make_shared<pelk::ResumeData>();
    record->puzzle = TWO_SIDES;
    record->grid = world.assets->getPuzzle(TWO_SIDES)->colours();
    GameState::instance().resume = record;
    Table& table = world.start();
    ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && !table.isBusyAnimating(); }));
    EXPECT_FALSE(hasStickers(*table.openPuzzle()));
}

// The menu's two effects, with sound effects on, and the times at which each was first heard playing.
class HeardEffects {
public:
    explicit HeardEffects(pelk::VandrelAssetManager& assets) : _assets(assets) {
        for (const char* name : {Table::PICKUP_SOUND, Table::LANDING_SOUND}) {
            const auto file = menu_test::shippedAssets() / "audio" / (std::string(name) + ".mp3");
            const auto bytes = kit::LocalFiles::read(file);
            EXPECT_TRUE(bytes) << name;
            if (bytes) assets.addSound(name, kit::Sound::fromBytes(*bytes));
        }
        GameState::instance().setEnabledSoundFX(true, false);
        kit::SoundMixer::instance().stopAll();
    }
    ~HeardEffects() { kit::SoundMixer::instance().stopAll(); }
    HeardEffects(const HeardEffects&) = delete;
    HeardEffects& operator=(const HeardEffects&) = delete;

    // Looks at what plays now; called every frame.
    void listen() {
        for (const auto& channel : kit::SoundMixer::instance().playingEffects()) {
            if (std::find(_heard.begin(), _heard.end(), channel) != _heard.end()) continue;
            _heard.push_back(channel);
            for (const char* name : {Table::PICKUP_SOUND, Table::LANDING_SOUND}) {
                if (channel->sound() == _assets.getSound(name)) {
                    (name == Table::PICKUP_SOUND ? pickups : landings).push_back(now());
                }
            }
        }
    }

    std::vector<double> pickups;
    std::vector<double> landings;

private:
    pelk::VandrelAssetManager& _assets;
    // Held, so that no later channel takes an earlier one's address.
    std::vector<std::shared_ptr<kit::SoundChannel>> _heard;
};

// The puzzle is picked up with its sound as it shows; a result kept on screen shrinks until its folded square lies
// exactly where its result diamond is then drawn on its place, and lands with its sound a tenth of a second before
// the shrink ends. A result that slides away makes no landing sound.
TEST(TablePuzzle, theShrinkLandsTheFoldedPuzzleOnItsDiamondWithTheLandingSoundJustBefore) {
    struct Case {
        bool isTall;
        int moves;
        bool isShrunk;
    };
    for (const Case& c : {Case{false, 1, true}, Case{true, 1, true}, Case{false, 3, false}}) {
        SCOPED_TRACE(std::string(c.isTall ? "1136" : "960") + ", " + std::to_string(c.moves) + " moves");
        PuzzleFlowWorld world(c.isTall);
        HeardEffects heard(*world.assets);
        GameState::instance().setLevelDone(TWO_SIDES, 1, false);
        Table& table = world.start();
        world.chooseClassic();
        const auto place = placeOf(table, "A", BOX);
        ASSERT_TRUE(place);

        world.tap(*place->getChildByName(BOX));
        double shownAt = -1;
        ASSERT_TRUE(world.playUntil([&] {
            heard.listen();
            const auto& open = table.openPuzzle();
            if (shownAt < 0 && open && open->parent() == &table) shownAt = now();
            return open && !table.isBusyAnimating();
        }));
        ASSERT_EQ(heard.pickups.size(), 1u);
        EXPECT_DOUBLE_EQ(heard.pickups[0], shownAt);

        const auto view = world.scene().puzzleView();
        solveBoxIn(world, c.moves);
        // Where the fold-down picture stands in the view; the shrink moves and scales only the view.
        kit::Matrix pictureInView;
        double goneAt = -1;
        ASSERT_TRUE(world.playUntil([&] {
            heard.listen();
            if (table.openPuzzle()) {
                if (const auto& picture = view->foldDownPicture()) pictureInView = picture->transformationMatrix();
                return false;
            }
            goneAt = now();
            return true;
        }));
        // Long enough for a landing sound scheduled at the end of a result that slid away.
        world.playUntil([&] {
            heard.listen();
            return false;
        }, Table::LANDING_SOUND_SECONDS + 0.5);
        EXPECT_EQ(heard.pickups.size(), 1u);
        if (!c.isShrunk) {
            EXPECT_TRUE(heard.landings.empty());
            continue;
        }
        ASSERT_EQ(heard.landings.size(), 1u);
        EXPECT_NEAR(goneAt - heard.landings[0], Table::LANDING_SOUND_LEAD_SECONDS,
                    1.5 * PuzzleFlowWorld::FRAME_SECONDS);

        // The folded square is the middle of the grid's picture, its ends folded under; the scene stood at the
        // menu's origin at full scale, so the view's place is its place on the menu.
        const double side = pelk::PuzzleGridView::REGION_HEIGHT;
        const double left = (pelk::PuzzleGridView::REGION_WIDTH - side) / 2;
        const kit::Matrix viewOnMenu = view->transformationMatrix();
        const kit::Point a = viewOnMenu.transformPoint(pictureInView.transformPoint(left, 0));
        const kit::Point b = viewOnMenu.transformPoint(pictureInView.transformPoint(left + side, side));
        const auto diamond = diamondOf(table, BOX);
        ASSERT_TRUE(diamond);
        const kit::Rectangle drawn = diamond->getBounds(&table);
        EXPECT_NEAR(std::min(a.x, b.x), drawn.x, 0.5);
        EXPECT_NEAR(std::min(a.y, b.y), drawn.y, 0.5);
        EXPECT_NEAR(std::abs(b.x - a.x), drawn.width, 0.5);
        EXPECT_NEAR(std::abs(b.y - a.y), drawn.height, 0.5);
    }
}

// Back is ignored from the solving move until the menu has the puzzle back, whenever it comes in the fold-down or
// the shrink: it is swallowed and the completion runs to its end as without it. The result is recorded and drawn,
// the stage it opens is built and scrolled to, the scene is gone, and the menu answers Back and taps again.
TEST(TablePuzzle, backDuringACompletionIsSwallowedAndTheCompletionRunsToItsEnd) {
    struct Case {
        const char* label;
        // Back is pressed at the first frame at which this holds of the puzzle view.
        std::function<bool(const pelk::PuzzleAreaView&)> isTime;
    };
    const Case cases[] = {
        {"as the result is graded", [](const pelk::PuzzleAreaView&) { return true; }},
        {"as it folds down", [](const pelk::PuzzleAreaView& view) { return view.foldDownPicture() != nullptr; }},
        {"as the shrink begins", [](const pelk::PuzzleAreaView& view) { return view.scaleX() < 1; }},
        {"late in the shrink", [](const pelk::PuzzleAreaView& view) { return view.scaleX() < 0.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PuzzleFlowWorld world;
        // A's puzzles all passed but the box, whose perfect result opens B.
        for (const auto& name : pelk::PuzzleLister::instance().getStageByName("A")->puzzles) {
            if (name != BOX) GameState::instance().setLevelDone(name, world.assets->getPuzzle(name)->silver, false);
        }
        Table& table = world.start();
        world.chooseClassic();
        world.openFromPlace(BOX);
        const std::weak_ptr<pelk::Game> scene = table.openPuzzle();
        const auto view = world.scene().puzzleView();
        const std::size_t filesBefore = progressFileCount();
        world.move(1, 1, 2);

        bool isPressed = false;
        bool wasShrunk = false;
        bool hasSlid = false;
        ASSERT_TRUE(world.playUntil([&] {
            const auto& open = table.openPuzzle();
            if (!open) return true;
            if (!isPressed && c.isTime(*view)) {
                isPressed = true;
                kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::BACK);
                world.stage->dispatchEvent(key);
                EXPECT_TRUE(key.isDefaultPrevented);
            }
            wasShrunk = wasShrunk || view->scaleX() < 1;
            // Leaving slides the scene sideways; the shrink moves only its view.
            hasSlid = hasSlid || open->x() != 0;
            return false;
        }));
        EXPECT_TRUE(isPressed);
        EXPECT_TRUE(wasShrunk);
        EXPECT_FALSE(hasSlid);
        EXPECT_TRUE(scene.expired());
        EXPECT_FALSE(table.isBusyAnimating());
        EXPECT_EQ(GameState::instance().isLevelDone(BOX), 1);
        // The result's progress file, and none of a leave.
        EXPECT_EQ(progressFileCount(), filesBefore + 1);
        EXPECT_EQ(PuzzleFlowWorld::resultEvents(BOX),
                  (std::vector<std::string>{std::string(Table::FIRST_COMPLETE_EVENT) + BOX,
                                            std::string(Table::FIRST_PERFECT_EVENT) + BOX}));
        EXPECT_TRUE(diamondOf(table, BOX));

        // B's new page is scrolled to, and the panel stays there.
        EXPECT_TRUE(table.pages()->getChildByName("B"));
        world.advance(Table::AUTO_SCROLL_DELAY_SECONDS + Table::AUTO_SCROLL_SECONDS + 0.1);
        EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE + 1);
        EXPECT_TRUE(table.pages()->touchable());
        world.advance(Table::MUSIC_BACK_DELAY_SECONDS + Table::MUSIC_BACK_SECONDS);
        EXPECT_DOUBLE_EQ(table.musicVolume()->volume, 1);
        EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE + 1);

        kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::BACK);
        world.stage->dispatchEvent(key);
        EXPECT_TRUE(key.isDefaultPrevented);
        world.advance(Table::BACK_SCROLL_SECONDS + 0.1);
        EXPECT_EQ(table.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
        world.chooseClassic();
        world.openFromPlace(BOX);
    }
}

// The menu scene that goes while a puzzle opens, grows or shrinks takes its puzzle with it; nothing runs after.
TEST(TablePuzzle, aMenuGoneMidwayLeavesNothingRunning) {
    for (double seconds : {0.0, 0.5, 4.0}) {
        SCOPED_TRACE(seconds);
        PuzzleFlowWorld world;
        Table& table = world.start();
        world.chooseClassic();
        world.openFromPlace(TWO_SIDES);
        world.move(12, 5, 1);
        world.advance(seconds);
        const std::weak_ptr<pelk::Game> scene = table.openPuzzle();
        const std::weak_ptr<Table> menu = world.table;
        table.removeFromParent();
        world.table->dispose();
        world.table.reset();
        world.advance(5);
        // Nothing scheduled kept either alive.
        EXPECT_TRUE(menu.expired());
        EXPECT_TRUE(scene.expired());
    }
}

}  // namespace

namespace {

// In developer mode the developer list opens its choice, and when the menu is back it lists what the editor saved
// meanwhile.
TEST(TablePuzzle, theDeveloperListOpensItsChoiceAndListsTheEditorsPuzzlesWhenTheMenuIsBack) {
    menu_test::PuzzleFlowWorld world;
    pelk::Constants::developerMode = true;
    menu_test::MenuWorld::load(*world.assets,
                               {menu_test::shippedAssets() / "layouts" / "desktop_1080" / "Debug.xml"});
    auto& table = world.start();
    world.tap(*table.titlePage()->debugButton());
    const auto page = table.debugPage();
    ASSERT_TRUE(page);

    auto& list = *page->levelList1();
    int index = 0;
    while (index < static_cast<int>(list.items().size()) && list.items()[index].text != BOX) ++index;
    ASSERT_LT(index, static_cast<int>(list.items().size()));
    list.setVerticalScrollPosition(index * list.rowHeight());
    const kit::Rectangle bounds = list.getBounds(world.stage.get());
    const kit::Point row{bounds.x + 50,
                         bounds.y + index * list.rowHeight() - list.verticalScrollPosition() + list.rowHeight() / 2};
    world.tap(row);
    world.advance(0.2);
    world.tap(row);
    ASSERT_TRUE(world.playUntil([&] { return table.openPuzzle() && !table.isBusyAnimating(); }));
    EXPECT_EQ(world.scene().gridModel()->puzzleData->name, BOX);

    // As the editor's save registers a grid.
    auto saved = std::make_shared<pelk::PuzzleData>(*world.assets->getPuzzle(BOX));
    saved->name = "My Box";
    world.assets->addPuzzle(saved->name, saved);
    // The bar with the home button has slid in by then.
    world.advance(2);
    world.tap(*world.scene().puzzleView()->homeButton());
    ASSERT_TRUE(world.playUntil([&] { return !table.openPuzzle(); }));
    bool isListed = false;
    for (const auto& item : list.items()) isListed = isListed || item.text == "My Box";
    EXPECT_TRUE(isListed);
}

}  // namespace
