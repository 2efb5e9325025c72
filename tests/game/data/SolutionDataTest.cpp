/*
 * Checks how a SolutionData reads its turns from XML. Turn elements are taken in file order, other
 * elements are skipped, and a missing or non-numeric coordinate reads as 0. Reading is all or
 * nothing: a turn outside the accepted ranges makes initWithXML return false and log one line, and
 * the record keeps the turns it had.
 */
#include <gtest/gtest.h>

#include "game/data/SolutionData.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {
namespace {

TEST(SolutionData, numbersTurnsFromOneInFileOrder) {
    auto doc = kit::XmlDocument::parse(
        R"(<Solution><Turn x="2" y="3" colour="4"/><Other/><Turn y="5" colour="1"/><Turn x="x" y="1" colour="2"/></Solution>)");
    SolutionData solution;
    ASSERT_TRUE(solution.initWithXML(doc.root()));
    ASSERT_EQ(solution.turns.size(), 3u);
    EXPECT_EQ(solution.turns[0].x, 2);
    EXPECT_EQ(solution.turns[0].y, 3);
    EXPECT_EQ(solution.turns[0].colour, 4);
    EXPECT_EQ(solution.turns[0].turnNumber, 1);
    EXPECT_EQ(solution.turns[1].x, 0) << "a missing x reads 0";
    // The Other element in between takes no number, so the second Turn is turn 2 and not 3.
    EXPECT_EQ(solution.turns[1].turnNumber, 2);
    EXPECT_EQ(solution.turns[2].x, 0) << "text that is no number reads 0";
}

TEST(SolutionData, templateTurnsNumberedByNumReadAtTheOrigin) {
    std::string text = "<Solution>";
    for (int i = 1; i <= 6; ++i) text += "<Turn num=\"" + std::to_string(i) + "\" colour=\"1\"/>";
    auto doc = kit::XmlDocument::parse(text + "</Solution>");
    SolutionData solution;
    ASSERT_TRUE(solution.initWithXML(doc.root()));
    ASSERT_EQ(solution.turns.size(), 6u);
    for (const auto& turn : solution.turns) {
        EXPECT_EQ(turn.x, 0);
        EXPECT_EQ(turn.y, 0);
    }
}

TEST(SolutionData, refusesAMissingElementOrOneWithoutTurns) {
    SolutionData solution;
    EXPECT_FALSE(solution.initWithXML(kit::XmlElement{}));
    auto doc = kit::XmlDocument::parse(R"(<Solution length="3"><Move x="1"/></Solution>)");
    EXPECT_FALSE(solution.initWithXML(doc.root()));
    EXPECT_TRUE(solution.turns.empty());
}

// One bad turn spoils the whole solution: a hint replay cannot skip a move.
TEST(SolutionData, aTurnThatIsNoWholeCellAndColourRefusesTheSolution) {
    // Accepted are whole numbers from 0 to 15 for x and from 0 to 9 for y and colour, so 16, 10
    // and 10 are the first ones too large. 3e9 is whole but too big for an int.
    const char* const badTurns[] = {
        R"(x="16" y="0" colour="1")",   R"(x="0" y="10" colour="1")",  R"(x="-1" y="0" colour="1")",
        R"(x="0" y="-1" colour="1")",   R"(x="0" y="0" colour="10")",  R"(x="0" y="0" colour="-1")",
        R"(x="2.5" y="0" colour="1")",  R"(x="0" y="0" colour="1.5")", R"(x="0" y="0" colour="3e9")",
        R"(x="1e999" y="0" colour="1")", R"(x="0" y="0" colour="-1e999")",
    };
    for (const char* bad : badTurns) {
        SCOPED_TRACE(bad);
        // The first turn sits on the upper limits and has to pass, so the refusal must name turn
        // 2.
        auto doc = kit::XmlDocument::parse(std::string(R"(<Solution><Turn x="15" y="9" colour="9"/><Turn )") + bad +
                                           "/></Solution>");
        SolutionData solution;
        // A turn already in the record shows that a refusal neither clears the list nor leaves the
        // good first turn in it.
        solution.turns = {TurnData(1, 1, 1, 1)};
        kit::LogCapture log;
        EXPECT_FALSE(solution.initWithXML(doc.root()));
        ASSERT_EQ(solution.turns.size(), 1u) << "the turns are left as they were";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("[Puzzle] solution refused: turn 2 (", 0), 0u) << log.lines()[0];
        EXPECT_LT(log.lines()[0].size(), 120u);
    }
}

}  // namespace
}  // namespace pelk
