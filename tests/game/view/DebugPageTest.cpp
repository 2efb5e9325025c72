/*
 * Drives the developer puzzle list with taps on a stage and a millisecond clock moved by hand, and
 * checks that two taps on one name within 500 ms open that puzzle. A first tap remembers a puzzle
 * and starts the page's timer, whose tick forgets it again, so the order of taps and clock
 * advances decides the outcome. The fixture collects the names of opened puzzles from the page's
 * events, and the tests compare them with what the taps should have chosen. Layout, closing and
 * reuse, a missing layout and the drawn look are checked as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/events/PuzzleMenuVCEvent.h"
#include "game/view/DebugPage.h"
#include "game/view/DeveloperScreen.h"
#include "game/view/DeveloperScreenSupport.h"
#include "game/view/ScreenshotSupport.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/time/Timer.h"
#include "kit/ui/List.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

// The list of the "Debug" layout: at (30, 30), rows 24 high; a point on each name and one below them all.
constexpr double LIST_X = 100;
constexpr double ROW = 24;
// The middle of a row, counted from 0: row 3 gives 30 + 72 + 12 = 114.
double rowY(int row) { return 30 + ROW * row + 12; }
// Four rows end at 30 + 4 * 24 = 126 and the list at 530, so this point is on the list but on no
// name.
constexpr double BELOW_NAMES_Y = 400;

class DebugPageTest : public DeveloperScreenTest {
protected:
    // Returns null after a failed expectation, since ASSERT macros cannot be used in a function
    // that returns a value; callers assert on the result.
    std::shared_ptr<DebugPage> addPage() {
        auto page = DebugPage::create();
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        stage->addChild(page);
        page->addEventListener(PuzzleMenuVCEvent::GOTO_LEVEL_SELECT,
                               kit::Listener::fromFunction([this](kit::Event& event) {
                                   opened.push_back(static_cast<PuzzleMenuVCEvent&>(event).puzzle->name);
                                   EXPECT_FALSE(event.bubbles());
                               }));
        return page;
    }
    std::vector<std::string> texts(const kit::List& list) {
        std::vector<std::string> result;
        for (const auto& item : list.items()) result.push_back(item.text);
        return result;
    }

    std::vector<std::string> opened;
};

TEST_F(DebugPageTest, dimsThePageAndListsEveryPuzzleByCharacterCodes) {
    struct Case {
        const char* set;
        double pageHeight;
    };
    for (const Case& c : {Case{"iphone", 960}, Case{"iphone5", 1136}}) {
        SCOPED_TRACE(c.set);
        // The layout must be loaded before the page is created, as the dimmed height expected
        // below follows the set.
        assets->enqueue(VandrelAssetManager::Asset(std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "layouts" /
                                                   c.set / "Table.xml"));
        assets->loadQueue();
        runLoopUntilIdle();
        auto page = DebugPage::create();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->numChildren(), 3);
        EXPECT_EQ(page->getChildAt(0), page->dimQuad());
        EXPECT_EQ(page->getChildAt(1), page->levelList1());
        EXPECT_EQ(page->getChildAt(2), page->closeButton());
        EXPECT_DOUBLE_EQ(page->dimQuad()->width(), 640);
        EXPECT_DOUBLE_EQ(page->dimQuad()->height(), c.pageHeight);
        EXPECT_EQ(page->dimQuad()->colour(), 0x000000u);
        EXPECT_DOUBLE_EQ(page->dimQuad()->alpha(), 0.3);

        const auto& list = *page->levelList1();
        EXPECT_EQ(texts(list), PUZZLE_NAMES);
        EXPECT_EQ(DeveloperScreen::puzzleOf(&list.items()[2]), assets->getPuzzle("SAL1_TwoSides"));
        EXPECT_DOUBLE_EQ(list.x(), 30);
        EXPECT_DOUBLE_EQ(list.y(), 30);
        // On the 640-wide page the desktop's list and the close button over its corner, 784 wide together, narrow
        // by 174 to end 30 inside the right edge as they begin 30 inside the left one.
        EXPECT_DOUBLE_EQ(list.width(), 708 - 174);
        EXPECT_DOUBLE_EQ(list.height(), 500);
        // The list ends at 30 + 534 = 564 and the button begins at 546, so they overlap by 18.
        EXPECT_DOUBLE_EQ(page->closeButton()->x(), 720 - 174);
        EXPECT_DOUBLE_EQ(page->closeButton()->getBounds(page.get()).right(), 640 - 30);
        EXPECT_DOUBLE_EQ(page->closeButton()->y(), 20);
        EXPECT_DOUBLE_EQ(page->closeButton()->width(), assets->getTexture(DebugPage::CLOSE_TEXTURE)->width());

        EXPECT_DOUBLE_EQ(page->resetInt, 500);
        EXPECT_DOUBLE_EQ(page->resetTimer->delay(), 500);
        // Zero does not mean a single tick: the timer test below counts three.
        EXPECT_EQ(page->resetTimer->repeatCount(), 0);
        EXPECT_FALSE(page->resetTimer->isRunning());
    }
}

TEST_F(DebugPageTest, twoTapsOnOneNameWithinTheWindowOpenIt) {
    // Each tap: the name's row (or a point off the names, or a drag), after so many milliseconds.
    struct Tap {
        double y;
        double millisecondsBefore;
        bool isDrag = false;
    };
    struct Case {
        const char* name;
        std::vector<Tap> taps;
        std::vector<std::string> opened;
        const char* remembered;
    };
    // Times are relative to the previous tap. In the fourth case the taps fall at 0, 100 and 550
    // ms: the last one opens because changing names began a new window at 100. In the fifth, the
    // tap at 1700 ms is a first tap again, and the one at 2000 completes it.
    const Case cases[] = {
        // An opened puzzle stays remembered until the timer's next tick.
        {"twice quickly", {{rowY(1), 0}, {rowY(1), 499}}, {"A 5c rib v 1"}, "A 5c rib v 1"},
        {"the second too late counts as a first", {{rowY(1), 0}, {rowY(1), 501}}, {}, "A 5c rib v 1"},
        {"two names quickly", {{rowY(1), 0}, {rowY(2), 100}}, {}, "SAL1_TwoSides"},
        {"two names, then the second again", {{rowY(1), 0}, {rowY(2), 100}, {rowY(2), 450}}, {"SAL1_TwoSides"},
         "SAL1_TwoSides"},
        {"a first tap late after the window", {{rowY(3), 0}, {rowY(3), 1700}, {rowY(3), 300}}, {"beta"}, "beta"},
        {"a tap below the names", {{rowY(0), 0}, {BELOW_NAMES_Y, 100}}, {}, "!NewLevel"},
        {"a tap below the names before any choice", {{BELOW_NAMES_Y, 0}, {BELOW_NAMES_Y, 100}}, {}, nullptr},
        {"a drag that ends on the chosen name", {{rowY(0), 0}, {rowY(3), 100, true}}, {}, "!NewLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's record outlives each page, so it is emptied for every case.
        opened.clear();
        auto page = addPage();
        ASSERT_TRUE(page);
        for (const Tap& step : c.taps) {
            advanceMilliseconds(step.millisecondsBefore);
            if (step.isDrag) {
                drag(LIST_X, step.y, rowY(0));
            } else {
                tap(LIST_X, step.y);
            }
        }
        EXPECT_EQ(opened, c.opened);
        // A choice takes the page off the screen; it is kept, not disposed.
        EXPECT_EQ(page->parent() == nullptr, !c.opened.empty());
        EXPECT_EQ(page->mDownPuzzleData() ? page->mDownPuzzleData()->name : "", c.remembered ? c.remembered : "");
        // Pages that opened nothing are still on the stage and would lie under the next case's
        // taps.
        page->removeFromParent();
    }
}

TEST_F(DebugPageTest, timerForgetsTheTapAndRunsOnWithoutHarm) {
    auto page = addPage();
    ASSERT_TRUE(page);
    tap(LIST_X, rowY(2));
    EXPECT_TRUE(page->resetTimer->isRunning());
    advanceMilliseconds(500);
    EXPECT_FALSE(page->mDownPuzzleData());
    advanceMilliseconds(500);
    advanceMilliseconds(500);
    EXPECT_EQ(page->resetTimer->currentCount(), 3);
    // A new first tap restarts the count, so its window is a whole 500 ms.
    advanceMilliseconds(250);
    // This tap comes 250 ms after the third tick. Without the restart the next tick would fall 250
    // ms later and forget it before the second tap at 499.
    tap(LIST_X, rowY(2));
    EXPECT_EQ(page->resetTimer->currentCount(), 0);
    advanceMilliseconds(499);
    tap(LIST_X, rowY(2));
    EXPECT_EQ(opened, std::vector<std::string>{"SAL1_TwoSides"});

    // Gone with its timer running: nothing is left to fire.
    stage->addChild(page);
    // A different name from the one just opened, which is still remembered, so this counts as a
    // first tap and restarts the timer.
    tap(LIST_X, rowY(1));
    page->removeFromParent();
    page.reset();
    advanceMilliseconds(600);
}

TEST_F(DebugPageTest, closeButtonTakesThePageOffAndTheSamePageServesAgain) {
    auto page = addPage();
    ASSERT_TRUE(page);
    tap(LIST_X, rowY(0));
    // The point (551, 25) is on the button but above the list's top at 30.
    tap(720 - 174 + 5, 20 + 5);
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_TRUE(opened.empty());

    assets->addPuzzle("Zed", makePuzzle("Zed", 2));
    // "Zed" sorts before "beta", so row 3 now holds it.
    page->refreshLevelList1();
    EXPECT_EQ(texts(*page->levelList1()),
              (std::vector<std::string>{"!NewLevel", "A 5c rib v 1", "SAL1_TwoSides", "Zed", "beta"}));
    stage->addChild(page);
    advanceMilliseconds(600);
    tap(LIST_X, rowY(3));
    tap(LIST_X, rowY(3));
    EXPECT_EQ(opened, std::vector<std::string>{"Zed"});
}

TEST_F(DebugPageTest, withoutItsLayoutTheListIsNotBuiltAndTheLogSaysSo) {
    assets->removeLayout(DebugPage::LAYOUT);
    kit::LogCapture log;
    EXPECT_FALSE(DebugPage::create());
    EXPECT_TRUE(log.contains("Developer layout missing: Debug; not built: the developer puzzle list"));
}

// The dimmed list with the third name chosen and the close button over its corner, as its reference shows them.
TEST_F(DebugPageTest, theListOverTheMenuWithANameChosenMatchesItsReference) {
    auto page = addPage();
    ASSERT_TRUE(page);
    // One tap only: a second would open the puzzle and take the page off.
    tap(LIST_X, rowY(2));
    expectLikeReference(saveScreenshot(*page, 640, 960, 0x2E2A30, "developer_list"), viewReference("developer_list"));
}

}  // namespace
}  // namespace pelk::test
