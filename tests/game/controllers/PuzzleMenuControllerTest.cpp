/*
 * Checks the controller that slides the developer panel in and out and passes the panel's requests
 * on to its own listeners. Opening moves the panel from y 1024 to 0 and remembers who asked;
 * closing moves it back, forgets the caller and hides the panel only when the slide has ended. A
 * slide lasts 0.2 s on the test clock, so a step of 0.1 s stops half way, where most of the edge
 * cases lie.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/controllers/PuzzleMenuController.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/view/DeveloperScreenSupport.h"
#include "game/view/PuzzleMenuView.h"
#include "kit/ui/TextInput.h"

namespace pelk::test {
namespace {

class PuzzleMenuControllerTest : public DeveloperScreenTest {
protected:
    void SetUp() override {
        DeveloperScreenTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before the stage is used.
        if (HasFatalFailure()) return;
        panel = PuzzleMenuView::create();
        ASSERT_TRUE(panel);
        stage->addChild(panel);
        controller = std::make_shared<PuzzleMenuController>();
        controller->setMenuView(panel);
    }
    // Runs the whole slide, so that the panel stands at its final place before a test taps it by
    // screen position.
    void openFully(const kit::Guarded* caller = nullptr) {
        controller->open(caller);
        advanceSeconds(PuzzleMenuController::SLIDE_SECONDS);
    }

    std::shared_ptr<PuzzleMenuView> panel;
    std::shared_ptr<PuzzleMenuController> controller;
    // Callers are told apart by identity alone, so plain dispatchers will do. Shared pointers let
    // a test destroy one while the panel is open.
    std::shared_ptr<kit::EventDispatcher> opener = std::make_shared<kit::EventDispatcher>();
    std::shared_ptr<kit::EventDispatcher> other = std::make_shared<kit::EventDispatcher>();
};

TEST_F(PuzzleMenuControllerTest, panelWaitsHiddenBelowTheScreenAndSlidesInAFifthOfASecond) {
    EXPECT_DOUBLE_EQ(panel->y(), 1024);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(controller->isOpen);

    controller->open(opener.get());
    EXPECT_TRUE(controller->isOpen);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(controller->caller(), opener.get());
    advanceSeconds(0.1);
    // Half way in time is half way in an ease-in-out.
    EXPECT_NEAR(panel->y(), 512, 1e-6);
    // A second open neither restarts the slide nor takes the caller over.
    controller->open(other.get());
    EXPECT_EQ(controller->caller(), opener.get());
    advanceSeconds(0.1);
    // Only 0.2 s have passed since the first open, so arriving now shows that the second open did
    // not start the slide again.
    EXPECT_DOUBLE_EQ(panel->y(), 0);

    controller->close();
    EXPECT_FALSE(controller->isOpen);
    EXPECT_EQ(controller->caller(), nullptr);
    advanceSeconds(0.1);
    EXPECT_NEAR(panel->y(), 512, 1e-6);
    EXPECT_TRUE(panel->visible());
    // Closing again half way down must not restart the slide either: the panel still arrives after
    // the remaining 0.1 s.
    controller->close();
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(panel->y(), 1024);
    EXPECT_FALSE(panel->visible());

    // Reopened half way down, it slides back from where it is and is not hidden by the slide it replaced.
    controller->toggle(opener.get());
    advanceSeconds(PuzzleMenuController::SLIDE_SECONDS);
    controller->toggle();
    advanceSeconds(0.1);
    controller->toggle(other.get());
    EXPECT_EQ(controller->caller(), other.get());
    advanceSeconds(0.1);
    // This is the moment at which the replaced downward slide would have ended and hidden the
    // panel. The new slide takes its own full 0.2 s, so the panel is still on its way up.
    EXPECT_GT(panel->y(), 0);
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(panel->y(), 0);
    EXPECT_TRUE(panel->visible());
}

TEST_F(PuzzleMenuControllerTest, passesEveryRequestOnAsTheSameEventObject) {
    const kit::Event* received = nullptr;
    std::vector<std::string> types;
    const auto record = kit::Listener::fromFunction([&](kit::Event& event) {
        received = &event;
        types.push_back(event.type());
    });
    const char* forwarded[] = {PuzzleMenuVCEvent::GOTO_LEVEL_SELECT, PuzzleMenuVCEvent::RESET_PUZZLE,
                               PuzzleMenuVCEvent::SET_PUZZLE,        PuzzleMenuVCEvent::TOGGLE_EDIT,
                               PuzzleMenuVCEvent::SET_COL_BLOCK,     PuzzleMenuVCEvent::EMPTY_PUZZLE,
                               PuzzleMenuVCEvent::SAVE_PUZZLE};
    for (const char* type : forwarded) controller->addEventListener(type, record);
    controller->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT, record);
    for (const char* type : forwarded) {
        SCOPED_TRACE(type);
        PuzzleMenuVCEvent sent(type);
        panel->dispatchEvent(sent);
        // Comparing addresses shows that listeners get the sender's own event and not a copy of
        // it.
        EXPECT_EQ(received, &sent);
    }
    PuzzlePallettVCEvent colour(PuzzlePallettVCEvent::PRESS_PALLETT);
    panel->dispatchEvent(colour);
    EXPECT_EQ(received, &colour);

    // Through the open panel: a request that leaves closes it, one that stays leaves it open.
    types.clear();
    openFully(opener.get());
    // The rows are 48 apart and start at y 110, and 20 more lands inside a row: the fourth is hit
    // at 110 + 144 + 20 = 274, the first at 130.
    tap(210, 110 + 3 * 48 + 20);
    EXPECT_TRUE(controller->isOpen);
    tap(210, 110 + 20);
    EXPECT_EQ(types, (std::vector<std::string>{"onEmptyPuzzle", "onGotoLevelSelect"}));
    EXPECT_FALSE(controller->isOpen);
}

TEST_F(PuzzleMenuControllerTest, onlyTheObjectThatOpenedThePanelClosesItByDisconnecting) {
    openFully(opener.get());
    controller->disconnectFrom(other.get());
    // A null pointer names no opener and must not close the panel.
    controller->disconnectFrom(nullptr);
    EXPECT_TRUE(controller->isOpen);
    controller->disconnectFrom(opener.get());
    EXPECT_FALSE(controller->isOpen);

    // An opener that is gone is not matched, even by a newcomer at its address.
    advanceSeconds(PuzzleMenuController::SLIDE_SECONDS);
    openFully(opener.get());
    const kit::Guarded* address = opener.get();
    opener.reset();
    EXPECT_EQ(controller->caller(), nullptr);
    // Once its object is gone the old address no longer counts as the caller, so the panel stays
    // open.
    controller->disconnectFrom(address);
    EXPECT_TRUE(controller->isOpen);
}

TEST_F(PuzzleMenuControllerTest, currentPuzzleReachesThePanelWhicheverComesFirst) {
    const auto first = makePuzzle("first", 2);
    controller->setCurrentPuzzle(first);
    EXPECT_EQ(panel->currentPuzzle(), first);
    EXPECT_EQ(panel->dataText()->text(), first->getGridData());

    auto second = PuzzleMenuView::create();
    ASSERT_TRUE(second);
    // Gets its puzzle while it has no view, so it has to keep it and hand it over in setMenuView.
    PuzzleMenuController late;
    late.setCurrentPuzzle(first);
    late.setMenuView(second);
    EXPECT_EQ(second->currentPuzzle(), first);
    EXPECT_EQ(late.currentPuzzle(), first);
}

TEST_F(PuzzleMenuControllerTest, disposedOrDestroyedMidSlideItLeavesNothingToRun) {
    int forwarded = 0;
    controller->addEventListener(PuzzleMenuVCEvent::EMPTY_PUZZLE,
                                 kit::Listener::fromFunction([&](kit::Event&) { ++forwarded; }));
    controller->open();
    advanceSeconds(0.1);
    // Stops the slide where it is and cuts the links to the panel, but does not close: the panel
    // stays half way and isOpen stays true.
    controller->dispose();
    const double stoppedAt = panel->y();
    advanceSeconds(0.2);
    EXPECT_DOUBLE_EQ(panel->y(), stoppedAt);
    PuzzleMenuVCEvent request(PuzzleMenuVCEvent::EMPTY_PUZZLE);
    // The panel still sends its events, the close request included, but the disposed controller
    // neither forwards nor obeys them.
    panel->dispatchEvent(request);
    panel->dispatchEventWith(PuzzleMenuView::CLOSE);
    EXPECT_EQ(forwarded, 0);
    EXPECT_TRUE(controller->isOpen);

    auto next = std::make_shared<PuzzleMenuController>();
    next->setMenuView(panel);
    next->open();
    advanceSeconds(0.2);
    next->close();
    advanceSeconds(0.1);
    // Destroyed half way through closing, without dispose. The step that hides the panel at the
    // end of the slide must not run any more, so the panel stays visible.
    next.reset();
    advanceSeconds(0.2);
    EXPECT_TRUE(panel->visible());
}

}  // namespace
}  // namespace pelk::test
