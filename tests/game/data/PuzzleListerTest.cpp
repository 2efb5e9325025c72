/*
 * Checks that a PuzzleLister keeps its stages in play order, meaning by ascending order value, and
 * that lookups by name, by puzzle and by neighbour follow that order. The tests build stages in
 * memory with makeStage and mostly add them out of order. Groups are held by name, and a
 * dictionary of puzzles is listed by plain character code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"

namespace {

using Names = std::vector<std::string>;

std::shared_ptr<pelk::StageData> makeStage(const std::string& name, double order, Names puzzles,
                                           const std::string& theme = "theme1") {
    auto stage = std::make_shared<pelk::StageData>();
    stage->name = name;
    stage->order = order;
    stage->theme = theme;
    stage->puzzles = std::move(puzzles);
    return stage;
}

Names stageNames(const pelk::PuzzleLister& lister) {
    Names names;
    for (const auto& stage : lister.stageDatas()) names.push_back(stage->name);
    return names;
}

TEST(PuzzleLister, keepsStagesSortedByOrderAsNumbersAfterEachAddition) {
    pelk::PuzzleLister lister;
    lister.addStageData(makeStage("three", 3, {}));
    lister.addStageData(makeStage("one", 1, {}));
    EXPECT_EQ(stageNames(lister), (Names{"one", "three"}));
    lister.addStageData(makeStage("two", 2, {}));
    EXPECT_EQ(stageNames(lister), (Names{"one", "two", "three"}));
    // Numbers, not text: 10 after 9, and a stage without an order (0) first.
    lister.addStageData(makeStage("ten", 10, {}));
    lister.addStageData(makeStage("nine", 9, {}));
    lister.addStageData(makeStage("unordered", 0, {}));
    EXPECT_EQ(stageNames(lister), (Names{"unordered", "one", "two", "three", "nine", "ten"}));
}

// The stages end up as A (1), Empty (1.5), B (2), C (3) and a second A (4). Shared is a puzzle of
// both A and C, two stages are named A, and Empty has no puzzles, so the lookups have to choose by
// play order. Changing an order value here changes what the tests below expect.
class PuzzleListerLookups : public ::testing::Test {
protected:
    void SetUp() override {
        lister.addStageData(makeStage("B", 2, {"B1", "B2", "B3"}, "theme2"));
        lister.addStageData(makeStage("Empty", 1.5, {}));
        lister.addStageData(makeStage("A", 1, {"A1", "A2", "Shared"}, "theme1_three"));
        lister.addStageData(makeStage("C", 3, {"Shared", "C1"}, "theme3"));
        lister.addStageData(makeStage("A", 4, {"Late"}, "themeLate"));
    }
    pelk::PuzzleLister lister;
};

TEST_F(PuzzleListerLookups, findStagesByNameAndByPuzzleInPlayOrder) {
    ASSERT_TRUE(lister.getStageByName("A"));
    EXPECT_EQ(lister.getStageByName("A")->order, 1);
    EXPECT_FALSE(lister.getStageByName("missing"));

    EXPECT_EQ(lister.getStageForPuzzle("B2")->name, "B");
    EXPECT_EQ(lister.getStageForPuzzle("Shared")->name, "A");
    // The theme tells the two A stages apart: Late is only in the second, so the search by puzzle
    // must go on past the first stage of that name.
    EXPECT_EQ(lister.getStageForPuzzle("Late")->theme, "themeLate");
    EXPECT_FALSE(lister.getStageForPuzzle("!NewLevel"));
    EXPECT_FALSE(lister.getStageForPuzzle(""));
}

// Steps stay inside one stage, and nullopt marks its first or last puzzle as well as a puzzle in
// no stage. Shared steps within A, its first stage in play order, so it has no next puzzle; C1 is
// looked up in C and still finds Shared before it.
TEST_F(PuzzleListerLookups, stepBetweenPuzzlesWithinTheirStage) {
    struct Case {
        const char* puzzle;
        std::optional<std::string> previous;
        std::optional<std::string> next;
    };
    const Case cases[] = {
        {"A1", std::nullopt, "A2"},
        {"A2", "A1", "Shared"},
        {"Shared", "A2", std::nullopt},
        {"B3", "B2", std::nullopt},
        {"C1", "Shared", std::nullopt},
        {"outside", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lister.getPreviousPuzzle(c.puzzle), c.previous) << c.puzzle;
        EXPECT_EQ(lister.getNextPuzzle(c.puzzle), c.next) << c.puzzle;
    }
}

TEST_F(PuzzleListerLookups, nextStageFollowsThePuzzlesStageInPlayOrder) {
    // A stage without puzzles is not passed over.
    EXPECT_EQ(lister.getNextStageForPuzzle("A1")->name, "Empty");
    EXPECT_EQ(lister.getNextStageForPuzzle("B1")->name, "C");
    // C1 is in the stage with order 3, so the next one is the second A with order 4, which is the
    // last.
    EXPECT_EQ(lister.getNextStageForPuzzle("C1")->name, "A");
    EXPECT_FALSE(lister.getNextStageForPuzzle("Late"));
    EXPECT_FALSE(lister.getNextStageForPuzzle("outside"));
}

TEST(PuzzleLister, aGroupReplacesAnEarlierOneOfTheSameName) {
    pelk::PuzzleLister lister;
    auto first = std::make_shared<pelk::PuzzleGroup>();
    first->name = "GroupClassic";
    first->unlockType = "sequence";
    auto second = std::make_shared<pelk::PuzzleGroup>(*first);
    second->unlockType = "all";
    lister.addGroupData(first);
    lister.addGroupData(second);
    ASSERT_EQ(lister.puzzleGroups().size(), 1u);
    EXPECT_EQ(lister.puzzleGroups().at("GroupClassic")->unlockType, "all");
}

TEST(PuzzleLister, listsPuzzlesByNameInCharacterCodeOrder) {
    pelk::PuzzleLister::PuzzleDict puzzles;
    for (const char* name : {"SAL1_TwoSides", "S5C1L1_Diag1", "a lower", "A 5c rib v 1", "9Nine", "!NewLevel", "Z"}) {
        puzzles[name] = std::make_shared<pelk::PuzzleData>();
        puzzles[name]->name = name;
    }
    Names listed;
    for (const auto& item : pelk::PuzzleLister::listPuzzleDict(puzzles)) {
        listed.push_back(item.text);
        EXPECT_EQ(item.data, puzzles.at(item.text));
    }
    // The codes decide, not the alphabet: ! (33) comes before 9 (57), A (65) and a (97), and
    // S5C1L1_Diag1 comes before SAL1_TwoSides because 5 is lower than A.
    EXPECT_EQ(listed, (Names{"!NewLevel", "9Nine", "A 5c rib v 1", "S5C1L1_Diag1", "SAL1_TwoSides", "Z", "a lower"}));
}

}  // namespace
