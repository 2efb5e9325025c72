#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "game/data/GameStateEvent.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/view/CreditsPage.h"
#include "game/view/DebugPage.h"
#include "game/view/PercentageIcon.h"
#include "game/view/StagePage.h"
#include "game/view/StagePageInd.h"
#include "game/view/TitlePage.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/events/Listener.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/sound/SoundTransform.h"
#include "kit/storage/LocalFiles.h"
#include "kit/text/TextField.h"
#include "kit/ui/Check.h"
#include "kit/ui/List.h"
#include "kit/ui/ScrollContainer.h"

namespace {

// The left operand comes by value and grows in place, so neither caller's list changes: {"", ""} +
// {"A"} gives {"", "", "A"}.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using menu_test::MenuWorld;
using menu_test::RecordingTable;
using pelk::GameState;
using pelk::StagePage;
using pelk::Table;
using Names = std::vector<std::string>;

// Scroll events fall on whole frames, so measured durations are compared with a tolerance of two
// of these.
constexpr double FRAME = MenuWorld::FRAME_SECONDS;

class TableTest : public ::testing::Test {
protected:
    RecordingTable& make() {
        RecordingTable& made = world->makeTable();
        for (const char* type : {kit::ScrollContainer::SCROLL_START, kit::ScrollContainer::SCROLL_COMPLETE}) {
            made.pages()->addEventListener(type, kit::Listener::fromFunction([this](kit::Event& event) {
                scrolls.push_back({event.type(), kit::Juggler::instance().elapsedTime()});
            }));
        }
        world->turn();
        scrolls.clear();
        return made;
    }
    RecordingTable& table() { return *world->table; }

    // Every puzzle of the stage but one passed at its silver count, without writing progress.
    static void pass(const std::string& stageName, const std::string& except = {}) {
        for (const auto& name : pelk::PuzzleLister::instance().getStageByName(stageName)->puzzles) {
            if (name == except) continue;
            GameState::instance().setLevelDone(name, pelk::Root::assets->getPuzzle(name)->silver, false);
        }
    }
    static void announce(Names puzzles) {
        pelk::GameStateEvent event(pelk::GameStateEvent::GS_CHANGE, std::move(puzzles));
        GameState::instance().dispatchEvent(event);
    }

    Names pageNames() {
        Names names;
        for (const auto& page : table().pages()->children()) names.push_back(page->name());
        return names;
    }
    std::shared_ptr<StagePage> page(const std::string& stage) {
        return std::dynamic_pointer_cast<StagePage>(table().pages()->getChildByName(stage));
    }
    // The empty slot of a puzzle on its page, which takes the taps.
    std::shared_ptr<kit::DisplayObject> slot(const std::string& stage, const std::string& puzzle) {
        auto shown = page(stage);
        auto place = shown ? shown->place(puzzle) : nullptr;
        return place ? place->getChildByName(puzzle) : nullptr;
    }
    // The texture of the indicator's icon k: a bare image for the title, a holder of one image for a stage.
    std::shared_ptr<kit::Texture> iconTexture(int k) {
        auto icon = table().pageInd()->icons().at(k);
        if (auto image = std::dynamic_pointer_cast<kit::Image>(icon)) return image->texture();
        auto holder = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(icon);
        return std::dynamic_pointer_cast<kit::Image>(holder->getChildAt(0))->texture();
    }
    void chooseClassic() {
        world->tap(*table().titlePage()->classicButton());
        world->advance(0.7);
    }
    void choosePremium() {
        world->tap(*table().titlePage()->premiumButton());
        world->advance(0.7);
    }
    void showCredits() {
        world->tap(*table().titlePage()->iButton());
        world->advance(1);
    }
    // The Back key on the stage, as the application sends it.
    void pressBack() {
        kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::BACK);
        world->stage->dispatchEvent(key);
    }
    // A tap by a second finger, while the first may be down.
    void tapWithAnotherFinger(const kit::DisplayObject& object) {
        const kit::Point at = world->centreOf(object);
        world->touches.enqueue(2, kit::Touch::BEGAN, at.x, at.y);
        world->touches.advanceTime(0.05);
        world->touches.enqueue(2, kit::Touch::ENDED, at.x, at.y);
    }

    // One logged panel event: its type and the juggler time at which it came.
    struct Scroll {
        std::string type;
        double time;
    };

    // A world of its own for each case of a table; the old one goes first, as worlds share the game's statics.
    void fresh() {
        // The explicit reset matters: assigning a new world directly would construct it while the
        // old one still lived, and the old destructor would then run over the statics the new one
        // had just set up.
        scrolls.clear();
        world.reset();
        world = std::make_unique<MenuWorld>();
    }

    // Exists before the test body runs, which is what lets a test prepare assets and results ahead
    // of make().
    std::unique_ptr<MenuWorld> world = std::make_unique<MenuWorld>();
    std::vector<Scroll> scrolls;
};

TEST_F(TableTest, startsOnTheTitlePageWithNoGroupAndSignsIn) {
    RecordingTable& made = world->makeTable();
    EXPECT_TRUE(pelk::Constants::tableLoaded);
    EXPECT_EQ(made.pages()->numChildren(), 2);
    EXPECT_EQ(made.pages()->getChildAt(Table::CREDITS_PAGE), made.creditsPage());
    EXPECT_EQ(made.pages()->getChildAt(Table::TITLE_PAGE), made.titlePage());
    // Put on the title page at once, with no scroll for a tap to wait on.
    EXPECT_EQ(made.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
    EXPECT_FALSE(made.isScrolling());
    world->turn();
    EXPECT_EQ(made.pages()->horizontalPageIndex(), Table::TITLE_PAGE);
    EXPECT_FALSE(made.currentPuzzleGroup());
    EXPECT_FALSE(made.pageInd());
    EXPECT_TRUE(made.isTutorial());
    // The sign-in asked for at construction arrives on a later turn and switches the game-service buttons.
    EXPECT_TRUE(world->service->isSignedIn());
    EXPECT_TRUE(made.creditsPage()->gcLogoAchievements->visible());
    EXPECT_FALSE(made.creditsPage()->gcLogoSignIn->visible());
}

TEST_F(TableTest, theGroupButtonsAndTheIButtonScrollInTheirOwnTimes) {
    struct Case {
        const char* button;
        std::function<const std::shared_ptr<kit::Button>&(pelk::TitlePage&)> of;
        int page;
        double seconds;
    };
    const Case cases[] = {
        {"Classic", &pelk::TitlePage::classicButton, Table::FIRST_STAGE_PAGE, 0.6},
        {"Premium", &pelk::TitlePage::premiumButton, Table::FIRST_STAGE_PAGE, 0.6},
        {"i", &pelk::TitlePage::iButton, Table::CREDITS_PAGE, 0.9},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        fresh();
        make();
        const double tapped = kit::Juggler::instance().elapsedTime();
        world->tap(*each.of(*table().titlePage()));
        world->advance(each.seconds - 0.1);
        EXPECT_EQ(scrolls.size(), 1u);
        world->advance(0.2);
        ASSERT_EQ(scrolls.size(), 2u);
        EXPECT_EQ(scrolls[1].type, kit::ScrollContainer::SCROLL_COMPLETE);
        EXPECT_NEAR(scrolls[1].time - tapped, each.seconds, 2 * FRAME);
        EXPECT_EQ(table().pages()->horizontalPageIndex(), each.page);
        EXPECT_FALSE(table().isScrolling());
    }
}

// Results are set before the scene is built, so this covers the locks as first drawn; a stage that
// opens while the scene is live is covered by theStagePagesFollowAProgressChange.
TEST_F(TableTest, classicStagesOpenOneAfterAnotherAndPremiumStagesAllAtOnce) {
    struct Case {
        const char* label;
        Names passed;
        Names pages;
        // The stage icons after the title's: true for a colour (open) icon.
        std::vector<bool> open;
    };
    const Case cases[] = {
        {"fresh", {}, {"A"}, {true, false, false, false, false}},
        {"A passed", {"A"}, {"A", "B"}, {true, true, false, false, false}},
        // A stage after a locked one stays locked, whatever its own predecessor's results.
        {"A and C passed, B not", {"A", "C"}, {"A", "B"}, {true, true, false, false, false}},
        {"all passed", {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E"}, {true, true, true, true, true}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        fresh();
        for (const auto& stage : each.passed) pass(stage);
        make();
        chooseClassic();
        EXPECT_EQ(pageNames(), (Names{"", ""} + each.pages));
        ASSERT_EQ(table().pageInd()->icons().size(), each.open.size() + 1);
        const auto& stages = pelk::PuzzleLister::instance().puzzleGroups().at(Table::GROUP_CLASSIC)->stages;
        // Icon 0 is the title's, so stage k is checked at icon k + 1. With only A passed, k = 1
        // expects menu_colour_B and k = 2 expects menu_grey_C.
        for (std::size_t k = 0; k < each.open.size(); ++k) {
            EXPECT_EQ(iconTexture(static_cast<int>(k) + 1),
                      world->assets->getTexture((each.open[k] ? "menu_colour_" : "menu_grey_") + stages[k]))
                << stages[k];
        }
    }

    // No puzzle is passed in this world, yet all three premium stages have pages and colour icons.
    fresh();
    make();
    choosePremium();
    EXPECT_EQ(pageNames(), (Names{"", "", "5C1", "Pat1", "Conv"}));
    ASSERT_EQ(table().pageInd()->icons().size(), 4u);
    EXPECT_EQ(iconTexture(0), world->assets->getTexture("menu_square"));
    EXPECT_EQ(iconTexture(3), world->assets->getTexture("menu_colour_Conv"));
}

// Follows the cover from closed to gone: it blocks other puzzles, starts to fade when the tutorial
// puzzle's result is announced, and is removed once its last quad has faded.
TEST_F(TableTest, theTutorialCoverClosesTheFirstStageUntilTheTutorialPuzzleHasAResult) {
    world->addPlainThumbnails();
    make();
    chooseClassic();
    auto cover = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(page("A")->getChildByName(StagePage::TUTORIAL_COVER));
    ASSERT_TRUE(cover);
    ASSERT_EQ(cover->numChildren(), 8);
    for (const auto& quad : cover->children()) EXPECT_DOUBLE_EQ(quad->alpha(), StagePage::COVER_ALPHA);

    // A closed puzzle's tap lands on the cover; the tutorial puzzle opens.
    world->tap(*slot("A", "SAL2_Box"));
    world->tap(*slot("A", "SAL1_TwoSides"));
    world->advance(0.1);
    // Both taps have been made by now, so a list with one name proves that the tap on the box
    // puzzle opened nothing.
    EXPECT_EQ(table().openedPuzzles, Names{"SAL1_TwoSides"});

    GameState::instance().setLevelDone("SAL1_TwoSides", 3, false);
    announce({"SAL1_TwoSides"});
    EXPECT_FALSE(table().isTutorial());
    // Each quad fades over 0.5 s, 0.1 s after the one before it; the cover goes when the last has gone.
    world->advance(0.55);
    // The quads end at 0.5, 0.6 and so on up to 1.2 s. At 0.55 s one has gone and seven remain; at
    // 1.15 s seven have gone; at 1.35 s the last has too, and the cover with it.
    EXPECT_EQ(cover->numChildren(), 7);
    world->advance(0.6);
    EXPECT_EQ(cover->numChildren(), 1);
    EXPECT_TRUE(page("A")->getChildByName(StagePage::TUTORIAL_COVER));
    world->advance(0.2);
    EXPECT_FALSE(page("A")->getChildByName(StagePage::TUTORIAL_COVER));
    world->tap(*slot("A", "SAL2_Box"));
    world->advance(0.1);
    EXPECT_EQ(table().openedPuzzles, (Names{"SAL1_TwoSides", "SAL2_Box"}));
}

// The first half opens a premium puzzle while the tutorial is still unsolved; the second half
// checks that a result present before building means no cover is made at all.
TEST_F(TableTest, whileTheTutorialIsOpenOnlyItsPuzzleIsClosedToTheClassicGroup) {
    world->addPlainThumbnails();
    make();
    choosePremium();
    world->tap(*slot("5C1", pelk::PuzzleLister::instance().getStageByName("5C1")->puzzles[1]));
    world->advance(0.1);
    EXPECT_EQ(table().openedPuzzles.size(), 1u);

    // Solved in an earlier game: the first classic page is built without a cover.
    fresh();
    GameState::instance().setLevelDone("SAL1_TwoSides", 1, false);
    world->addPlainThumbnails();
    make();
    chooseClassic();
    EXPECT_FALSE(table().isTutorial());
    EXPECT_FALSE(page("A")->getChildByName(StagePage::TUTORIAL_COVER));
}

TEST_F(TableTest, aTapOnTheIndicatorIconOfThePageShownStillLeavesPuzzlesOpenable) {
    world->addPlainThumbnails();
    make();
    choosePremium();
    scrolls.clear();
    // Icon 1 stands for page 2, the page shown: the panel makes a scroll of it all the same, start and end.
    world->tap(*table().pageInd()->icons()[1]);
    EXPECT_TRUE(table().isScrolling());
    world->advance(0.7);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].type, kit::ScrollContainer::SCROLL_START);
    EXPECT_EQ(scrolls[1].type, kit::ScrollContainer::SCROLL_COMPLETE);
    EXPECT_FALSE(table().isScrolling());
    EXPECT_EQ(table().pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE);

    const std::string puzzle = pelk::PuzzleLister::instance().getStageByName("5C1")->puzzles[4];
    world->tap(*slot("5C1", puzzle));
    world->advance(0.1);
    EXPECT_EQ(table().openedPuzzles, Names{puzzle});
}

TEST_F(TableTest, theIndicatorFollowsDragsFlingsAndItsOwnTaps) {
    make();
    choosePremium();
    const auto& arrow = table().pageInd()->arrow();
    const double onFirst = arrow->x();

    // Half-way through a drag the arrow stands between the first two stage icons.
    world->touches.enqueue(3, kit::Touch::BEGAN, 500, 400);
    for (int x = 480; x >= 180; x -= 60) {
        world->touches.advanceTime(0.2);
        world->touches.enqueue(3, kit::Touch::MOVED, x, 400);
    }
    const double halfWay = arrow->x();
    EXPECT_GT(halfWay, onFirst + 10);
    EXPECT_LT(halfWay, onFirst + pelk::StagePageInd::GAP - 10);
    // Let go past the middle, slowly: the panel settles on the nearer page.
    world->touches.advanceTime(0.2);
    world->touches.enqueue(3, kit::Touch::MOVED, 100, 400);
    world->touches.advanceTime(0.5);
    world->touches.enqueue(3, kit::Touch::ENDED, 100, 400);
    world->advance(0.8);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), 3);
    EXPECT_EQ(table().pageInd()->getSelected(), 2);

    world->fling(600, 400);
    world->advance(0.8);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), 4);
    EXPECT_EQ(table().pageInd()->getSelected(), 3);
    EXPECT_NEAR(arrow->x(), onFirst + 2 * pelk::StagePageInd::GAP, 1e-6);

    // The title icon takes the panel back to the title page in 0.6 s.
    world->tap(*table().pageInd()->icons()[0]);
    world->advance(0.5);
    EXPECT_TRUE(table().isScrolling());
    world->advance(0.15);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), Table::TITLE_PAGE);
    EXPECT_FALSE(table().isScrolling());
}

TEST_F(TableTest, thePagePositionDecidesWhichPagesShowAndHowMuchOfTheIndicator) {
    struct Case {
        double position;
        std::vector<bool> visible;
        double alpha;
    };
    const Case cases[] = {
        {0.5, {true, true, false, false, false}, 0},
        {1, {false, true, true, false, false}, 0},
        {1.6, {false, true, true, false, false}, 0.5},
        {2, {false, false, true, true, false}, 1},
        {3.5, {false, false, false, true, true}, 1},
    };
    make();
    choosePremium();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.position);
        table().pages()->setHorizontalScrollPosition(each.position * MenuWorld::WIDTH);
        std::vector<bool> visible;
        for (const auto& shown : table().pages()->children()) visible.push_back(shown->visible());
        EXPECT_EQ(visible, each.visible);
        EXPECT_NEAR(table().pageInd()->alpha(), each.alpha, 1e-9);
    }
}

TEST_F(TableTest, aScrollEndingOnTheTitlePageTakesTheGroupsPagesOutAndBringsThemBackUnbuilt) {
    pelk::ResManager::instance().addDirectories({menu_test::shippedAssets() / "themeTextures_png"});
    make();
    chooseClassic();
    auto first = page("A");
    ASSERT_TRUE(first);
    auto theme = world->assets->getTheme("theme1_three");
    bool loaded = false;
    theme->loadAssets([&loaded] { loaded = true; });
    for (int i = 0; i < 200 && !loaded; ++i) world->turn();
    ASSERT_TRUE(theme->atlas);
    GameState::instance().setLevelDone("SAL3_Stripes", 3, false);

    world->tap(*table().pageInd()->icons()[0]);
    world->advance(0.7);
    EXPECT_EQ(table().pages()->numChildren(), 2);
    EXPECT_FALSE(table().pageInd()->visible());
    EXPECT_FALSE(table().currentPuzzleGroup());
    EXPECT_FALSE(theme->atlas);
    // One passed puzzle of 72 is raised to 1 %.
    EXPECT_EQ(table().titlePage()->percentageIcon()->textPercent()->text(), "1%");

    scrolls.clear();
    chooseClassic();
    EXPECT_EQ(page("A"), first);
    EXPECT_EQ(table().classicStagePages().size(), 1u);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_NEAR(scrolls[1].time - scrolls[0].time, Table::GROUP_SCROLL_SECONDS, 2 * FRAME);
}

TEST_F(TableTest, aGroupChoiceDuringAScrollIsIgnored) {
    make();
    world->tap(*table().titlePage()->iButton());
    world->advance(0.3);
    table().titlePage()->premiumButton()->dispatchEventWith(kit::Event::TRIGGERED, true);
    world->advance(1);
    EXPECT_FALSE(table().currentPuzzleGroup());
    EXPECT_EQ(table().pages()->numChildren(), 2);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), Table::CREDITS_PAGE);
}

TEST_F(TableTest, theStagePagesFollowAProgressChange) {
    make();
    chooseClassic();
    const auto& stageA = pelk::PuzzleLister::instance().getStageByName("A")->puzzles;
    pass("A");
    GameState::instance().setLevelDone("SAL5_Frame", 3, false);
    announce(stageA);

    // The new results cloud in on the page shown; the stage they open gets its page, and the panel stays put.
    auto place = page("A")->place("SAL5_Frame");
    auto icon = place->getChildByName(StagePage::ICON_PREFIX + std::string("4"));
    ASSERT_TRUE(icon);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0);
    world->advance(0.65);
    EXPECT_DOUBLE_EQ(icon->alpha(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Image>(icon)->texture(), world->assets->getTexture("iconDiaPerfect"));
    EXPECT_EQ(pageNames(), (Names{"", "", "A", "B"}));
    EXPECT_EQ(table().pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE);
    EXPECT_EQ(iconTexture(2), world->assets->getTexture("menu_colour_B"));
    EXPECT_EQ(table().pageInd()->getSelected(), 1);
}

// The change is announced while stage A's page is outside the panel, so a scene that updated just
// the pages on show would bring back an outdated icon.
TEST_F(TableTest, aProgressChangeForAPageOutOfThePanelIsDrawnBeforeThePageComesBack) {
    make();
    chooseClassic();
    world->tap(*table().pageInd()->icons()[0]);
    world->advance(0.7);
    ASSERT_FALSE(page("A"));

    GameState::instance().setLevelDone("SAL5_Frame", 4, false);
    announce({"SAL5_Frame"});
    chooseClassic();
    auto icon = page("A")->place("SAL5_Frame")->getChildByName(StagePage::ICON_PREFIX + std::string("4"));
    ASSERT_TRUE(icon);
    EXPECT_DOUBLE_EQ(icon->alpha(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Image>(icon)->texture(), world->assets->getTexture("iconDiaOK"));
}

// A result that opens stages builds their pages and, half a second later, scrolls over a second to the last one it
// opened, the panel shut to touches meanwhile. A better result that opens nothing, a progress change (whatever it
// opens) and a scroll under way when the half second is up leave the panel where it is.
TEST_F(TableTest, aResultThatOpensAStageScrollsToItsPageAndNothingElseScrolls) {
    // Copied: each case's world lists the stages anew.
    const Names stageA = pelk::PuzzleLister::instance().getStageByName("A")->puzzles;
    const std::string last = stageA.back();
    const auto complete = [this](const std::string& name, bool isPerfect) {
        const auto puzzle = pelk::Root::assets->getPuzzle(name);
        table().doneComplete(pelk::PuzzleLister::instance().getStageForPuzzle(name), puzzle,
                             isPerfect ? pelk::Reward::PERFECT : pelk::Reward::PASSED,
                             isPerfect ? puzzle->gold : puzzle->silver);
    };
    struct Scrolled {
        int page;
        double startsAfter;
        double seconds;
    };
    struct Case {
        const char* label;
        // Passed wholly before the menu is made, as A is but for its last puzzle.
        Names passed;
        std::function<void()> act;
        // The stage pages in the panel once everything has settled.
        Names pages;
        std::optional<Scrolled> scroll;
    };
    const Case cases[] = {
        {"a result opening B", {}, [&] { complete(last, false); }, {"A", "B"}, Scrolled{3, 0.5, 1}},
        {"a result opening B and C, B passed earlier", {"B"}, [&] { complete(last, false); }, {"A", "B", "C"},
         Scrolled{4, 0.5, 1}},
        {"a better result opening nothing", {}, [&] { complete(stageA[1], true); }, {"A"}, std::nullopt},
        {"a progress change opening B",
         {},
         [&] {
             GameState::instance().setLevelDone(last, pelk::Root::assets->getPuzzle(last)->silver, false);
             announce({last});
         },
         {"A", "B"},
         std::nullopt},
        // Back's scroll to the title page runs when the half second is up; the auto-scroll gives way.
        {"Back in the half second",
         {},
         [&] {
             complete(last, false);
             world->advance(0.2);
             pressBack();
         },
         {},
         Scrolled{Table::TITLE_PAGE, 0.2, 1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        fresh();
        pass("A", last);
        for (const auto& stage : each.passed) pass(stage);
        make();
        chooseClassic();
        ASSERT_EQ(pageNames(), (Names{"", "", "A"}));
        scrolls.clear();
        const double actedAt = kit::Juggler::instance().elapsedTime();
        each.act();
        EXPECT_EQ(table().pages()->touchable(), !each.scroll);
        world->advance(2.5);
        EXPECT_EQ(pageNames(), (Names{"", ""} + each.pages));
        EXPECT_TRUE(table().pages()->touchable());
        if (!each.scroll) {
            EXPECT_TRUE(scrolls.empty());
            EXPECT_EQ(table().pages()->horizontalPageIndex(), Table::FIRST_STAGE_PAGE);
            continue;
        }
        EXPECT_EQ(scrolls.size(), 2u);
        if (scrolls.size() != 2) continue;
        EXPECT_NEAR(scrolls[0].time - actedAt, each.scroll->startsAfter, 2 * FRAME);
        EXPECT_NEAR(scrolls[1].time - scrolls[0].time, each.scroll->seconds, 2 * FRAME);
        EXPECT_EQ(table().pages()->horizontalPageIndex(), each.scroll->page);
    }
}

// A touch that began on a place opens its puzzle only when no scroll started before it ended: the finger's own
// drag, another finger's page turn (still running or over) and Back each leave the puzzle shut.
TEST_F(TableTest, aPlaceTouchThatEndsAfterAScrollStartedOpensNothing) {
    struct Case {
        const char* label;
        // Between the touch's start on the place and its end at the same point.
        std::function<void(const kit::Point& place)> meanwhile;
        bool opens;
    };
    const Case cases[] = {
        {"no scroll", [this](const kit::Point&) { world->advance(0.3); }, true},
        // Slowly, so that the panel settles back on the page it began on rather than being flung.
        {"its own drag, back to where it began",
         [this](const kit::Point& place) {
             for (double dx : {-40.0, -80.0, -40.0, 0.0}) {
                 world->touches.advanceTime(0.2);
                 world->touches.enqueue(1, kit::Touch::MOVED, place.x + dx, place.y);
                 world->turn();
             }
         },
         false},
        {"another finger turns the page, lifted while it turns",
         [this](const kit::Point&) {
             tapWithAnotherFinger(*table().pageInd()->icons()[2]);
             world->advance(0.3);
         },
         false},
        {"another finger's turn to the page shown, over before the lift",
         [this](const kit::Point&) {
             tapWithAnotherFinger(*table().pageInd()->icons()[1]);
             world->advance(0.7);
         },
         false},
        {"Back, lifted once on the title page",
         [this](const kit::Point&) {
             pressBack();
             world->advance(1.1);
         },
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        fresh();
        make();
        choosePremium();
        const std::string puzzle = pelk::PuzzleLister::instance().getStageByName("5C1")->puzzles[1];
        const kit::Point place = world->centreOf(*slot("5C1", puzzle));
        world->touches.enqueue(1, kit::Touch::BEGAN, place.x, place.y);
        each.meanwhile(place);
        world->touches.advanceTime(0.05);
        world->touches.enqueue(1, kit::Touch::ENDED, place.x, place.y);
        world->advance(0.1);
        EXPECT_EQ(table().openedPuzzles, each.opens ? Names{puzzle} : Names{});
    }
}

TEST_F(TableTest, thePageButtonsShowOnlyWhereThereIsAPageToTurnTo) {
    // Layouts with arrows (the desktop set's) name the two items; the previous arrow is the next one mirrored.
    auto layout = world->assets->getLayout("Table");
    auto next = std::make_shared<pelk::LayoutItem>();
    next->x = 560;
    next->y = 480;
    auto previous = std::make_shared<pelk::LayoutItem>();
    previous->x = 80;
    previous->y = 480;
    previous->scaleX = -1;
    layout->items["pageNext"] = next;
    layout->items["pagePrev"] = previous;
    make();
    std::shared_ptr<kit::Button> nextButton;
    std::shared_ptr<kit::Button> previousButton;
    for (const auto& child : table().children()) {
        auto button = std::dynamic_pointer_cast<kit::Button>(child);
        if (button) (button->scaleX() < 0 ? previousButton : nextButton) = button;
    }
    ASSERT_TRUE(nextButton && previousButton);
    EXPECT_GT(table().getChildIndex(nextButton.get()), table().getChildIndex(table().pages().get()));
    auto shown = [&] {
        world->advance(0.25);
        return std::pair{previousButton->alpha(), nextButton->alpha()};
    };
    // The title page turns to its stages only through the group buttons.
    EXPECT_EQ(shown(), (std::pair{1.0, 0.0}));
    choosePremium();
    EXPECT_EQ(shown(), (std::pair{1.0, 1.0}));
    world->tap(*nextButton);
    world->advance(0.65);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), 3);
    world->tap(*nextButton);
    world->advance(0.65);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), 4);
    EXPECT_EQ(shown(), (std::pair{1.0, 0.0}));
    world->tap(*previousButton);
    world->advance(0.65);
    EXPECT_EQ(table().pages()->horizontalPageIndex(), 3);
}

// Goes the whole way from a tap to the file and back, so an option that changes in memory but is
// never saved, or is saved and not read, fails.
TEST_F(TableTest, eachOptionBoxRewritesTheOptionsFileThatAFreshStoreReadsBack) {
    struct Case {
        const char* label;
        std::function<const std::shared_ptr<kit::Check>&(pelk::CreditsPage&)> box;
        // A pointer to the getter, called on whatever instance is current, since each round
        // replaces the GameState instance.
        bool (GameState::*option)() const;
    };
    const Case cases[] = {
        {"music", &pelk::CreditsPage::musicCheck, &GameState::enabledMusic},
        {"music in puzzles", &pelk::CreditsPage::gameMusicCheck, &GameState::enabledGameMusic},
        {"sound effects", &pelk::CreditsPage::soundFXCheck, &GameState::enabledSoundFX},
    };
    make();
    showCredits();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        const auto& box = each.box(*table().creditsPage());
        const bool before = (GameState::instance().*each.option)();
        EXPECT_EQ(box->isSelected(), before);
        // With the old file gone, its existence after the tap proves that this very tap wrote it.
        kit::LocalFiles::remove(pelk::PlatformAndroid::optionsPath());
        world->tap(*box);
        EXPECT_EQ(box->isSelected(), !before);
        ASSERT_TRUE(kit::LocalFiles::exists(pelk::PlatformAndroid::optionsPath()));
        // Drops the store that holds the new value in memory, so the value read below can come
        // only from what was saved.
        GameState::resetInstance();
        GameState::load({});
        EXPECT_EQ((GameState::instance().*each.option)(), !before);
    }
}

TEST_F(TableTest, menuMusicFadesOutQuicklyAndBackInSlowly) {
    auto bytes = kit::LocalFiles::read(std::string(PELK_FIXTURES_DIR) + "/sound/tone.mp3");
    ASSERT_TRUE(bytes);
    auto music = kit::Sound::fromBytes(*bytes)->playMusic();
    make();
    table().setMusic(music, true);
    showCredits();
    const auto& box = table().creditsPage()->musicCheck();

    world->tap(*box);
    world->advance(0.1);
    EXPECT_NEAR(table().musicVolume()->volume, 0.5, 0.1);
    world->advance(0.12);
    EXPECT_DOUBLE_EQ(table().musicVolume()->volume, 0);
    EXPECT_DOUBLE_EQ(music->volume(), 0);

    world->tap(*box);
    world->advance(1);
    EXPECT_NEAR(table().musicVolume()->volume, 0.5, 0.05);
    world->advance(1.05);
    EXPECT_DOUBLE_EQ(table().musicVolume()->volume, 1);
    EXPECT_DOUBLE_EQ(music->volume(), 1);
    kit::SoundMixer::instance().stopAll();
}

// The two music boxes serve as the counter-check: switching them must leave the player signed in,
// and the sound effects box alone signs out.
TEST_F(TableTest, theSoundEffectsBoxSignsOutAndTheGameServiceButtonsSwapOnTheNotices) {
    make();
    world->turn();
    showCredits();
    pelk::CreditsPage& credits = *table().creditsPage();
    ASSERT_TRUE(world->service->isSignedIn());

    world->tap(*credits.musicCheck());
    world->tap(*credits.gameMusicCheck());
    world->turn();
    EXPECT_TRUE(world->service->isSignedIn());

    world->tap(*credits.soundFXCheck());
    // Nothing has swapped yet, because the buttons follow the service's notice and not the tap;
    // the notice needs the next turn.
    EXPECT_TRUE(credits.gcLogoAchievements->visible());
    world->turn();
    EXPECT_FALSE(world->service->isSignedIn());
    EXPECT_TRUE(credits.gcLogoSignIn->visible());
    EXPECT_FALSE(credits.gcLogoAchievements->visible());

    world->tap(*credits.gcLogoSignIn);
    world->turn();
    EXPECT_TRUE(world->service->isSignedIn());
    EXPECT_FALSE(credits.gcLogoSignIn->visible());
    EXPECT_TRUE(credits.gcLogoAchievements->visible());

    // Created after the earlier sign-in steps and alive until the test ends, so it covers the
    // achievements tap and the turn that reports the view dismissed.
    kit::LogCapture log;
    world->tap(*credits.gcLogoAchievements);
    world->turn();
    EXPECT_TRUE(log.contains("[GPG] Showing achievements..."));
    EXPECT_TRUE(log.contains("[GPG] Games View dismissed."));
}

TEST_F(TableTest, scheduledWorkOfAGoneSceneNeverRuns) {
    world->addPlainThumbnails();
    make();
    chooseClassic();
    // A group scroll, a music fade and a page's cover fade all pending when the scene goes.
    world->tap(*table().pageInd()->icons()[0]);
    world->advance(0.7);
    world->tap(*table().titlePage()->classicButton());
    world->tap(*table().titlePage()->iButton());
    auto volume = table().musicVolume();
    table().creditsPage()->musicCheck()->setSelected(false);
    GameState::instance().setLevelDone("SAL1_TwoSides", 1, false);
    announce({"SAL1_TwoSides"});
    world->turn();
    const double left = volume->volume;
    world->table->dispose();
    world->table.reset();
    world->advance(2);
    EXPECT_DOUBLE_EQ(volume->volume, left);
}

}  // namespace

namespace {

// The menu scene with the developer list's layout loaded, as developer mode queues it.
class TableDeveloperListTest : public ::testing::Test {
protected:
    void build(bool isDeveloperMode) {
        world.reset();
        world = std::make_unique<MenuWorld>(false, isDeveloperMode);
        MenuWorld::load(*world->assets, {menu_test::shippedAssets() / "layouts" / "desktop_1080" / "Debug.xml"});
        world->makeTable();
        world->advance(0.5);
    }
    RecordingTable& table() { return *world->table; }
    // Scrolls the puzzle into the list's view, as near the top as it goes, and double-taps it.
    void chooseTwice(const std::string& name) {
        auto& list = *table().debugPage()->levelList1();
        int index = 0;
        while (index < static_cast<int>(list.items().size()) && list.items()[index].text != name) ++index;
        ASSERT_LT(index, static_cast<int>(list.items().size())) << name;
        list.setVerticalScrollPosition(index * list.rowHeight());
        const auto bounds = list.getBounds(world->stage.get());
        const double top = index * list.rowHeight() - list.verticalScrollPosition();
        const kit::Point row{bounds.x + 50, bounds.y + top + list.rowHeight() / 2};
        world->tap(row);
        world->advance(0.2);
        world->tap(row);
    }

    std::unique_ptr<MenuWorld> world;
};

TEST_F(TableDeveloperListTest, theDeveloperButtonOpensTheListWhoseChoiceOpensAnyPuzzle) {
    build(true);
    world->tap(*table().titlePage()->debugButton());
    const auto page = table().debugPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(table().getChildAt(table().numChildren() - 1), page);
    EXPECT_EQ(page->levelList1()->items().size(), world->assets->getAllPuzzles().size());

    // The last classic stage is closed, yet its puzzle opens from the list.
    const std::string closed = pelk::PuzzleLister::instance().getStageByName("E")->puzzles.back();
    chooseTwice(closed);
    EXPECT_EQ(table().openedPuzzles, Names{closed});
    EXPECT_EQ(page->parent(), nullptr);

    // The same page comes back on top at the next press.
    world->advance(1);
    world->tap(*table().titlePage()->debugButton());
    EXPECT_EQ(table().debugPage(), page);
    EXPECT_EQ(page->parent(), &table());
}

TEST_F(TableDeveloperListTest, outsideDeveloperModeTheListCannotBeReached) {
    // Off, and as this build starts: a normal build has no developer button to press.
    for (const bool isDeveloperMode : {false, PELK_EXPECTED_DEVELOPER_MODE == 1}) {
        SCOPED_TRACE(isDeveloperMode);
        build(isDeveloperMode);
        world->tap(*table().titlePage()->debugButton());
        EXPECT_EQ(table().debugPage() != nullptr, isDeveloperMode);
    }
}

}  // namespace
