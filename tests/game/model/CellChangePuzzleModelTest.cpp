/*
 * Checks the timing of one fold against a scripted grid, on a juggler clock that the tests move by
 * hand. After startWith the fold makes three tries, to the left, ahead and to the right of its
 * travel, due at a half, three quarters and the whole of its duration. When several cells are open
 * a try may be put off by a random delay. The tests also stop a fold, and destroy the fold or the
 * grid, while a try is waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/model/CellChangePuzzleModel.h"
#include "game/model/GridModel.h"
#include "game/model/GridTestSupport.h"

namespace pelk::test {
namespace {

using Fold = CellChangePuzzleModel;

// Answers the fold's may-enter test from a set of directions and records every call the fold makes.
class ScriptedGrid : public GridModel {
public:
    struct Call {
        double time;
        std::string what;
        int direction;
        double cumulativeDuration;
    };

    int checkTransitionCanExtend(const Fold&, int direction, const CoverRecord&) const override {
        return open.count(direction) ? direction : -1;
    }
    // The fold calls this for closed directions too, so a recorded try does not mean that a cell
    // could be entered.
    bool onTransitionExtend(Fold&, int direction, double cumulativeDuration, const CoverRecord&) override {
        calls.push_back({now(), "try", direction, cumulativeDuration});
        if (onTry) onTry(direction);
        return true;
    }
    void onTransitionCompleteColourChange(Fold&) override { calls.push_back({now(), "colour", 0, 0}); }
    void onTransitionComplete(Fold&) override { calls.push_back({now(), "end", 0, 0}); }

    double now() const { return kit::Juggler::instance().elapsedTime() - start; }
    // Flattens the calls to texts such as try2, colour and end; direction 0 marks a call that has
    // none and adds no digit.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& call : calls) out.push_back(call.what + (call.direction ? std::to_string(call.direction) : ""));
        return out;
    }

    std::set<int> open;
    std::vector<Call> calls;
    std::function<void(int)> onTry;
    double start = kit::Juggler::instance().elapsedTime();
};

class CellChangePuzzleModelTest : public GridClockTest {};

TEST_F(CellChangePuzzleModelTest, durationFallsFromItsStartToItsFloorAtTheCeiling) {
    struct Case {
        double ceiling, cumulative, duration;
    };
    // The duration is 0.7 at a cumulative value of 0 and shrinks to 0.03 when that value reaches
    // the ceiling; beyond it, as with 9 against 4, it stays there. A lower ceiling makes it fall
    // faster: at 1 it is 0.292 for 2.7 but 0.365 for 4.
    const Case cases[] = {
        {4, 0, 0.700},   {4, 0.35, 0.502}, {4, 0.5, 0.463}, {4, 0.7, 0.420},  {4, 1, 0.365},
        {4, 1.5, 0.290}, {4, 2, 0.226},    {4, 2.7, 0.150}, {4, 3, 0.120},    {4, 4, 0.030},
        {4, 9, 0.030},   {2.7, 0, 0.700},  {2.7, 0.35, 0.459}, {2.7, 0.5, 0.412}, {2.7, 0.7, 0.359},
        {2.7, 1, 0.292}, {2.7, 1.5, 0.201}, {2.7, 2, 0.123}, {2.7, 2.7, 0.030}, {2.7, 3, 0.030},
        {2.7, 4, 0.030},
    };
    for (const auto& c : cases) {
        ScriptedGrid grid;
        auto fold = std::make_shared<Fold>();
        fold->startWith(grid, 0, 2, 1, Fold::ROT_DOWN, c.cumulative, nullptr, c.ceiling);
        EXPECT_NEAR(fold->duration, c.duration, 0.0005) << "ceiling " << c.ceiling << ", cumulative " << c.cumulative;
    }
}

TEST_F(CellChangePuzzleModelTest, fastFoldLastsTheSquareOfFourFifthsOfItsDuration) {
    struct Case {
        double ceiling, cumulative, duration;
    };
    // The normal duration is multiplied by 0.8 and squared: 0.7 gives 0.56 squared, or 0.3136, and
    // the floor of 0.03 gives 0.000576.
    for (const Case& c : {Case{4, 0, 0.3136}, Case{2.7, 1.5, 0.0258}, Case{2.7, 2.7, 0.000576}, Case{4, 5, 0.000576}}) {
        ScriptedGrid grid;
        auto fold = std::make_shared<Fold>();
        fold->startWith(grid, 0, 2, 1, Fold::ROT_DOWN, c.cumulative, nullptr, c.ceiling, true);
        EXPECT_NEAR(fold->duration, c.duration, 0.00005) << c.cumulative;
    }
}

TEST_F(CellChangePuzzleModelTest, foldWithNothingToEnterTriesAtItsQuartersAndChangesItsCellBeforeTheRightTry) {
    ScriptedGrid grid;
    auto fold = std::make_shared<Fold>();
    fold->startWith(grid, 0, 2, 1, Fold::ROT_DOWN, 0, nullptr);
    advance(1, 0.001);
    // With a duration of 0.7 the tries fall at 0.35, 0.525 and 0.7. The colour change and the
    // right try share the last moment, so only this list shows which came first.
    ASSERT_EQ(grid.order(), (std::vector<std::string>{"try2", "try3", "colour", "try4", "end"}));
    EXPECT_NEAR(grid.calls[0].time, 0.35, 0.0015);
    EXPECT_NEAR(grid.calls[1].time, 0.525, 0.0015);
    EXPECT_NEAR(grid.calls[2].time, 0.7, 0.0015);
    EXPECT_NEAR(grid.calls[4].time, 0.7, 0.0015);
    EXPECT_FALSE(kit::Juggler::instance().contains(fold.get()));
}

TEST_F(CellChangePuzzleModelTest, longFrameRunsEveryQuarterInOrderWithTheCumulativeDurationOfEachTry) {
    ScriptedGrid grid;
    grid.open = {Fold::ROT_LEFT};
    auto fold = std::make_shared<Fold>();
    fold->startWith(grid, 0, 2, 1, Fold::ROT_UP, 0.35, nullptr);
    const double d = fold->duration;
    kit::Juggler::instance().advanceTime(10);
    ASSERT_EQ(grid.order(), (std::vector<std::string>{"try4", "try1", "colour", "try2", "end"}));
    // Each try gets the value of its own moment, not of the end of the long frame: with a duration
    // of about 0.502 that is about 0.60, 0.73 and 0.85. Index 2 is the colour change, so the third
    // try is at index 3.
    EXPECT_DOUBLE_EQ(grid.calls[0].cumulativeDuration, 0.35 + d * 0.5);
    EXPECT_DOUBLE_EQ(grid.calls[1].cumulativeDuration, 0.35 + d * 0.75);
    EXPECT_DOUBLE_EQ(grid.calls[3].cumulativeDuration, 0.35 + d);
}

TEST_F(CellChangePuzzleModelTest, triesAreRelativeToTheDirectionOfTravelAndNeverGoBack) {
    // Directions run clockwise from 1 for up to 4 for left: a fold going up tries 4, 1 and 2 and
    // leaves out 3, the way back. Row 0 is empty because rotations start at 1.
    const int expected[5][3] = {{}, {4, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 1}};
    for (int rotation = 1; rotation <= 4; ++rotation) {
        ScriptedGrid grid;
        auto fold = std::make_shared<Fold>();
        fold->startWith(grid, 0, 2, 1, rotation, 0, nullptr);
        kit::Juggler::instance().advanceTime(1);
        std::vector<int> tried;
        for (const auto& call : grid.calls) {
            if (call.what == "try") tried.push_back(call.direction);
        }
        EXPECT_EQ(tried, (std::vector<int>(std::begin(expected[rotation]), std::end(expected[rotation]))))
            << "rotation " << rotation;
    }
}

TEST_F(CellChangePuzzleModelTest, triesWaitARandomDelayOnlyWhenSeveralCellsCanBeEntered) {
    struct Case {
        std::set<int> open;
        double random;
        // The delay is random times half the number of open cells beyond the first. At 0.5, two
        // open cells give 0.25 of the duration, or 0.175 s of 0.7, and three give 0.5, or 0.35 s.
        double delayInDurations;
    };
    // Travelling down, the left try goes right (2), ahead is down (3), the right try goes left (4).
    const Case cases[] = {
        {{2}, 0.999, 0},
        {{2, 3}, 0.0, 0},
        {{2, 3}, 0.5, 0.25},
        {{2, 3}, 0.999, 0.4995},
        {{2, 3, 4}, 0.5, 0.5},
        {{2, 3, 4}, 0.999, 0.999},
    };
    const double step = 0.0005;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open.size() << " open, random " << c.random);
        kit::Juggler::instance().purge();
        setRandom(c.random);
        ScriptedGrid grid;
        grid.open = c.open;
        auto fold = std::make_shared<Fold>();
        fold->startWith(grid, 0, 2, 1, Fold::ROT_DOWN, 0, nullptr);
        const double d = fold->duration;
        advance(3, step);
        auto left = std::find_if(grid.calls.begin(), grid.calls.end(),
                                 [](const auto& call) { return call.what == "try" && call.direction == 2; });
        ASSERT_NE(left, grid.calls.end());
        const double delay = left->time - 0.5 * d;
        // A put-off try first runs in the frame after the one that put it off.
        EXPECT_NEAR(delay, c.delayInDurations * d, step * 2.01);
        EXPECT_LT(delay, (c.open.size() == 3 ? 1.0 : 0.5) * d + step * 2.01);
        // The end waits for put-off tries: with three cells open and 0.999, the left try runs at
        // about 1.05 s, although the duration is 0.7 s.
        EXPECT_EQ(grid.order().back(), "end");
    }
}

TEST_F(CellChangePuzzleModelTest, countOfCandidatesIsTakenAfreshAtEveryQuarter) {
    // Two cells open at the left try, which waits; once it has entered its cell the forward try runs at once.
    setRandom(0.2);
    ScriptedGrid grid;
    grid.open = {2, 3};
    grid.onTry = [&grid](int direction) { grid.open.erase(direction); };
    auto fold = std::make_shared<Fold>();
    fold->startWith(grid, 0, 2, 1, Fold::ROT_DOWN, 0, nullptr);
    advance(1, 0.001);
    ASSERT_EQ(grid.order(), (std::vector<std::string>{"try2", "try3", "colour", "try4", "end"}));
    // Two open cells and 0.2 give a delay of 0.07, so the left try runs at 0.42 and closes its
    // cell before the forward quarter at 0.525. Had the count of two been kept, the forward try
    // would come 0.07 later.
    EXPECT_NEAR(grid.calls[0].time, 0.35 + 0.2 * 0.35, 0.0025);
    EXPECT_NEAR(grid.calls[1].time, 0.525, 0.0015);
}

TEST_F(CellChangePuzzleModelTest, stoppedFoldNeverTriesAgainNorReportsItsEnd) {
    setRandom(0.999);
    ScriptedGrid grid;
    grid.open = {2, 3, 4};
    auto fold = std::make_shared<Fold>();
    fold->startWith(grid, 0, 2, 1, Fold::ROT_DOWN, 0, nullptr);
    advance(0.4, 0.001);  // the left try is put off
    // The left try was due at 0.35 and now waits until about 1.05, so the stop falls in between.
    fold->stop();
    advance(3, 0.001);
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_FALSE(fold->enabled);
    EXPECT_EQ(kit::Juggler::instance().size(), 0u);
}

TEST_F(CellChangePuzzleModelTest, putOffTryOfADestroyedFoldOrModelDoesNothing) {
    setRandom(0.999);
    auto grid = std::make_unique<ScriptedGrid>();
    grid->open = {2, 3, 4};
    auto fold = std::make_shared<Fold>();
    fold->startWith(*grid, 0, 2, 1, Fold::ROT_DOWN, 0, nullptr);
    advance(0.4, 0.001);
    // The fold outlives its grid here. Nothing is left to assert on: a waiting try that still
    // reached for the grid would use freed memory.
    grid.reset();
    advance(3, 0.001);

    kit::Juggler::instance().purge();
    ScriptedGrid other;
    other.open = {2, 3, 4};
    fold = std::make_shared<Fold>();
    fold->startWith(other, 0, 2, 1, Fold::ROT_DOWN, 0, nullptr);
    advance(0.4, 0.001);
    // Now the grid outlives the fold. Dropping this pointer must be enough to end it: not even the
    // colour change or the end may reach the grid.
    fold.reset();
    advance(3, 0.001);
    EXPECT_TRUE(other.calls.empty());
}

}  // namespace
}  // namespace pelk::test
