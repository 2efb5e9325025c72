#include <gtest/gtest.h>


#include "game/model/GameState.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTestSupport.h"

namespace pelk::test {
namespace {

using Ev = PuzzleGridMVEvent;

class GridPuzzleModelTest : public GridClockTest {};

TEST_F(GridPuzzleModelTest, editorPaintSetsOneCellWithoutAMove) {
    auto model = std::make_shared<GridPuzzleModel>();
    model->initWithData(makePuzzle(16, 10, std::string(160, '1')));
    ASSERT_TRUE(model->takeTurn(0, 0, 2));  // a fold now runs in (0, 1)
    GridEventLog log(*model);
    const int turns = GameState::instance().getTurns();

    struct Case {
        int x, y, colour;
        bool painted;
    };
    const Case cases[] = {{-1, 0, 2, false}, {0, -1, 2, false}, {16, 0, 2, false}, {0, 10, 2, false},
                          {0, 0, 2, false},  {0, 1, 3, false},  {5, 5, 3, true},   {6, 5, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " colour " << c.colour);
        log.entries.clear();
        EXPECT_EQ(model->makeEdit(c.x, c.y, c.colour), c.painted);
        EXPECT_EQ(log.entries.size(), c.painted ? 1u : 0u);
        if (c.painted) {
            EXPECT_EQ(model->getStaticColourAt(c.y * 16 + c.x), c.colour);
        }
    }
    EXPECT_EQ(GameState::instance().getTurns(), turns);
    EXPECT_EQ(log.count(Ev::DONE_TURNS), 0);
}

// The engine's behaviour pinned whole: a small puzzle played move by move, with a fixed random source and the
// clock driven in 1/60 s frames. Set PELK_UPDATE_GOLDEN=1 to rewrite the trace after an intended change.
TEST_F(GridPuzzleModelTest, goldenTraceOfASmallPuzzlePlayedToItsWin) {
    setSeededRandom(2024);
    auto model = std::make_shared<GridPuzzleModel>();
    model->initWithData(makePuzzle(4, 3, "1122"
                                         "1312"
                                         "3332"));
    GridEventLog log(*model);
    const double frame = 1.0 / 60;
    struct Move {
        int x, y, colour;
    };
    // The second tap flexes.
    for (const Move& move : {Move{0, 0, 3}, Move{1, 1, 3}, Move{2, 1, 3}, Move{0, 0, 2}}) {
        model->takeTurn(move.x, move.y, move.colour);
        advance(1.2, frame);
    }
    advance(3, frame);
    ASSERT_TRUE(model->isWon);

    expectGoldenTrace(log, "puzzleMoveTrace.txt");
}

}  // namespace
}  // namespace pelk::test
