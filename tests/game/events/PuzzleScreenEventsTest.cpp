#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/events/HintEvent.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "kit/events/EventDispatcher.h"

namespace {

using pelk::HintEvent;
using pelk::PuzzleAreaVCEvent;
using pelk::PuzzleGridCSEvent;
using pelk::PuzzlePallettVCEvent;

// Listeners pick events by these texts, case included; a slip in one silently cuts a view off its controller.
TEST(PuzzleScreenEvents, typesAreTheseExactTexts) {
    const std::vector<std::pair<std::string, std::string>> types = {
        {PuzzleAreaVCEvent::TOUCH_DOWN, "onTouchDown"},
        {PuzzleAreaVCEvent::TOUCH_MOVED, "onTouchMoved"},
        {PuzzleAreaVCEvent::PRESS_HOME, "paPressHome"},
        {PuzzleAreaVCEvent::PRESS_RESET, "paPressReset"},
        {PuzzleAreaVCEvent::PRESS_HINT, "paPressHint"},
        {PuzzleAreaVCEvent::PRESS_NEXT, "paPressNext"},
        {PuzzleAreaVCEvent::PRESS_PREV, "paPressPrev"},
        {PuzzleAreaVCEvent::PRESS_MENU, "paPressMenu"},
        {PuzzlePallettVCEvent::PRESS_PALLETT, "onPressPallett"},
        {PuzzleGridCSEvent::FORCE_PUZZLE, "onForcePuzzle"},
        {PuzzleGridCSEvent::TRANS_PUZZLE, "onTransPuzzle"},
        {PuzzleGridCSEvent::COMPLETE_PUZZLE, "onCompletePuzzle"},
        {PuzzleGridCSEvent::DONE_TRANSITION, "onDoneTrans"},
        {PuzzleGridCSEvent::GOTO_LEVEL_SELECT, "onGotoLvlSel"},
        {PuzzleGridCSEvent::FORCE_MENU, "onForceMenu"},
        {PuzzleGridCSEvent::TRANS_MENU, "onTransMenu"},
        {HintEvent::SHOW_HINT_SELECT, "shHntSel"},
        {HintEvent::SHOW_HINT_RESET, "shHntReset"},
        {HintEvent::PRESS_CLOSE, "prsHntClose"},
        {HintEvent::PRESS_RESET, "prsHntReset"},
        {HintEvent::PRESS_PLAY, "prsHntPlay"},
        {HintEvent::PRESS_NEW, "prsHntNew"},
        {HintEvent::DO_MOVE, "HntDoMove"},
    };
    for (const auto& [constant, text] : types) EXPECT_EQ(constant, text);
}

TEST(PuzzleScreenEvents, fieldsTheSenderLeavesKeepTheirDefaults) {
    PuzzleGridCSEvent refold(PuzzleGridCSEvent::TRANS_PUZZLE);
    EXPECT_FALSE(refold.point.has_value());
    EXPECT_FALSE(refold.puzzleData);
    EXPECT_FALSE(refold.bubbles());
    EXPECT_EQ(HintEvent(HintEvent::SHOW_HINT_SELECT).hintStage, -1);
    EXPECT_EQ(PuzzlePallettVCEvent(PuzzlePallettVCEvent::PRESS_PALLETT).colour, 0);
    EXPECT_FALSE(PuzzleAreaVCEvent(PuzzleAreaVCEvent::TOUCH_DOWN).bubbles());
}

class Scene : public kit::Guarded {
public:
    void onComplete(PuzzleGridCSEvent& event) {
        colours.push_back(event.colour);
        puzzles.push_back(event.puzzleData);
    }
    void onTouch(PuzzleAreaVCEvent& event) { points.push_back(event.point); }

    std::vector<int> colours;
    std::vector<std::shared_ptr<pelk::PuzzleData>> puzzles;
    std::vector<kit::Point> points;
};

TEST(PuzzleScreenEvents, listenersOnTheSenderReceiveItsFields) {
    kit::EventDispatcher controller;
    kit::EventDispatcher areaView;
    Scene scene;
    controller.addEventListener(PuzzleGridCSEvent::COMPLETE_PUZZLE, kit::listen(&scene, &Scene::onComplete));
    areaView.addEventListener(PuzzleAreaVCEvent::TOUCH_DOWN, kit::listen(&scene, &Scene::onTouch));

    auto puzzle = std::make_shared<pelk::PuzzleData>();
    PuzzleGridCSEvent complete(PuzzleGridCSEvent::COMPLETE_PUZZLE);
    complete.colour = 3;
    complete.puzzleData = puzzle;
    controller.dispatchEvent(complete);
    // A touch left of the grid still arrives, floored; dropping it is the controller's business.
    PuzzleAreaVCEvent touch(PuzzleAreaVCEvent::TOUCH_DOWN);
    touch.point = {-1, 4};
    areaView.dispatchEvent(touch);

    EXPECT_EQ(scene.colours, std::vector<int>{3});
    EXPECT_EQ(scene.puzzles.front(), puzzle);
    EXPECT_EQ(scene.points, (std::vector<kit::Point>{{-1, 4}}));
}

}  // namespace
