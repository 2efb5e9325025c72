#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/PuzzleData.h"
#include "game/view/MenuWidgetTestSupport.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchProcessor.h"

namespace pelk::test {

// The developer screens' layouts as they ship (the desktop set's three and the mid set's "Table"), the developer
// list's close texture, four puzzles whose names sort by character codes, and a stage as wide as the desktop
// layouts with touches and both clocks driven by hand.
class DeveloperScreenTest : public MenuWidgetTest {
protected:
    // In character-code order: "!" before capitals before lower case, a blank before a digit.
    static inline const std::vector<std::string> PUZZLE_NAMES{"!NewLevel", "A 5c rib v 1", "SAL1_TwoSides", "beta"};

    DeveloperScreenTest() : MenuWidgetTest({"menu_grey_debug"}) {}

    void SetUp() override {
        MenuWidgetTest::SetUp();
        if (HasFatalFailure()) return;
        // The stage's width, room for the desktop layouts as they are.
        Constants::layoutWidth = STAGE_WIDTH;
        Root::registerFonts();
        const auto layouts = std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "layouts";
        for (const char* name : {"Debug", "PuzzleMenu", "PuzzleSaveMenu"}) {
            assets->enqueue(VandrelAssetManager::Asset(layouts / "desktop_1080" / (std::string(name) + ".xml")));
        }
        assets->enqueue(VandrelAssetManager::Asset(layouts / "iphone" / "Table.xml"));
        assets->loadQueue();
        runLoopUntilIdle();
        ASSERT_TRUE(assets->getLayout("PuzzleMenu"));
        for (std::size_t i = 0; i < PUZZLE_NAMES.size(); ++i) {
            assets->addPuzzle(PUZZLE_NAMES[i], makePuzzle(PUZZLE_NAMES[i], 1 + static_cast<int>(i)));
        }
    }

    // A 16 x 10 grid of one colour with its first cell 0.
    static std::shared_ptr<PuzzleData> makePuzzle(const std::string& name, int colour) {
        auto puzzle = std::make_shared<PuzzleData>();
        puzzle->name = name;
        puzzle->_colours.assign(160, colour);
        puzzle->_colours[0] = 0;
        return puzzle;
    }

    void runLoopUntilIdle() {
        for (int turn = 0; turn < 10000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
        ASSERT_FALSE(assets->isLoading());
    }
    // The millisecond clock moves on and what fell due runs.
    void advanceMilliseconds(double milliseconds) {
        now += milliseconds;
        loop.runDue();
    }
    // One step, so that slides of a fifth of a second end exactly when their time is up.
    void advanceSeconds(double seconds) { kit::Juggler::instance().advanceTime(seconds); }
    void tap(double x, double y) {
        touches.enqueue(1, kit::Touch::BEGAN, x, y);
        touches.advanceTime(0.05);
        touches.enqueue(1, kit::Touch::ENDED, x, y);
    }
    void drag(double x, double fromY, double toY) {
        touches.enqueue(1, kit::Touch::BEGAN, x, fromY);
        for (int i = 1; i <= 4; ++i) touches.enqueue(1, kit::Touch::MOVED, x, fromY + (toY - fromY) * i / 4);
        touches.enqueue(1, kit::Touch::ENDED, x, toY);
    }

    static constexpr int STAGE_WIDTH = 1024;
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(STAGE_WIDTH, 1136);
    kit::TouchProcessor touches{*stage};
};

}  // namespace pelk::test
