/*
 * Runs the palette model through short sequences of picks and puzzle loads, then checks the state
 * it ends in and the colour events it sent on the way. PickLog gathers those events in order, so a
 * pick that was refused or repeated shows as a missing entry. Where set-up picks should not count,
 * the log is attached after them.
 */
#include <gtest/gtest.h>

#include "game/data/PuzzleData.h"
#include "game/events/PuzzlePallettMVEvent.h"
#include "game/model/PuzzlePallettModel.h"

namespace pelk {
namespace {

class PickLog {
public:
    explicit PickLog(PuzzlePallettModel& model) {
        // The lambda keeps this, so a log must stay at its address once attached: no copy or move.
        _listener = kit::Listener::fromFunction([this](kit::Event& event) {
            EXPECT_FALSE(event.bubbles());
            picks.push_back(static_cast<PuzzlePallettMVEvent&>(event).colour);
        });
        model.addEventListener(PuzzlePallettMVEvent::CHANGED_COLOUR, _listener);
    }
    std::vector<int> picks;

private:
    kit::Listener _listener;
};

TEST(PuzzlePallettModel, picksAColourOnceAndIgnoresTheOneAlreadyPicked) {
    PuzzlePallettModel model;
    PickLog log(model);
    // Picking 1 on a fresh model sends nothing: 1 already counts as picked, so the log starts with
    // 3.
    model.pickupColour(1);
    model.pickupColour(3);
    model.pickupColour(3);
    model.pickupColour(0);
    EXPECT_EQ(log.picks, (std::vector<int>{3, 0}));
    EXPECT_EQ(model.currentColour, 0);
}

TEST(PuzzlePallettModel, tutorialResetsToNoColourThenAllowsOnlyTheFirst) {
    PuzzlePallettModel model;
    model.pickupColour(4);
    PickLog log(model);
    model.pickupColour(0);
    model.isTutorial = true;
    // With the flag on, 2 and 5 are refused and only 1 passes.
    model.pickupColour(2);
    model.pickupColour(1);
    model.pickupColour(5);
    EXPECT_EQ(log.picks, (std::vector<int>{0, 1}));
    EXPECT_EQ(model.currentColour, 1);
}

TEST(PuzzlePallettModel, newPuzzleBringsItsThemeAndCountButKeepsThePick) {
    PuzzlePallettModel model;
    PuzzleData five;
    five.numColours = 5;
    five.setTheme("theme5Col");
    model.initWithData(five);
    model.pickupColour(5);

    // No count is set here, yet 4 is expected. The pick of 5 stays although it now exceeds the
    // count.
    PuzzleData four;
    four.setTheme("theme4Col");
    PickLog log(model);
    EXPECT_TRUE(model.initWithData(four));
    EXPECT_EQ(model.theme, "theme4Col");
    EXPECT_EQ(model.numColours, 4);
    EXPECT_EQ(model.currentColour, 5);
    EXPECT_TRUE(log.picks.empty());

    // Without a theme the model falls back to theme5Col; it does not keep theme4Col.
    PuzzleData unnamed;
    model.initWithData(unnamed);
    EXPECT_EQ(model.theme, "theme5Col");
}

}  // namespace
}  // namespace pelk
