/*
 * Checks how a StageData reads its attributes and its Puzzle children from XML, which defaults
 * remain when parts are absent, and that an empty element is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/StageData.h"
#include "kit/xml/XmlDocument.h"

namespace {

using Names = std::vector<std::string>;

TEST(StageData, readsAStageFileWithBlanksAroundTheEqualsSigns) {
    auto doc = kit::XmlDocument::parse(R"(<StageData name = "5C1" order = "1" theme="theme5Col" displayName="Five">
        <Puzzle name="S5C1L1_Diag1"/><Puzzle name="S5C1L2"/></StageData>)");
    pelk::StageData stage;
    ASSERT_TRUE(stage.initWithXML(doc.root()));
    EXPECT_EQ(stage.name, "5C1");
    EXPECT_EQ(stage.order, 1);
    EXPECT_EQ(stage.theme, "theme5Col");
    EXPECT_EQ(stage.displayName, "Five");
    EXPECT_EQ(stage.puzzles, (Names{"S5C1L1_Diag1", "S5C1L2"}));
}

TEST(StageData, missingOrUnreadableOrderReadsZeroAndMissingPartsStayEmpty) {
    // Absent, non-numeric and empty order texts are treated alike: the stage is accepted and its
    // order is 0.
    for (const char* text : {R"(<StageData name="X"/>)", R"(<StageData name="X" order="soon"/>)",
                             R"(<StageData name="X" order=""/>)"}) {
        auto doc = kit::XmlDocument::parse(text);
        pelk::StageData stage;
        ASSERT_TRUE(stage.initWithXML(doc.root())) << text;
        EXPECT_EQ(stage.order, 0) << text;
        EXPECT_TRUE(stage.puzzles.empty()) << text;
        // An absent displayName stays unset instead of becoming an empty text, so a caller can
        // tell that none was given.
        EXPECT_FALSE(stage.displayName.has_value()) << text;
    }
}

TEST(StageData, aMissingElementIsRefusedAndLeavesTheRecordAsItWas) {
    pelk::StageData stage;
    stage.name = "kept";
    EXPECT_FALSE(stage.initWithXML(kit::XmlElement()));
    EXPECT_EQ(stage.name, "kept");
}

}  // namespace
