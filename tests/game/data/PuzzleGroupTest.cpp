/*
 * Checks how a PuzzleGroup fills itself from an XML element: it takes the name, the unlock type
 * and its stages in document order, and refuses another element or an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/PuzzleGroup.h"
#include "kit/xml/XmlDocument.h"

namespace {

using Names = std::vector<std::string>;

TEST(PuzzleGroup, readsItsStagesInPageOrder) {
    auto doc = kit::XmlDocument::parse(
        R"(<PuzzleGroup name="GroupClassic" unlockType="sequence"><Stage name="A"/><Stage name="B"/></PuzzleGroup>)");
    pelk::PuzzleGroup group;
    ASSERT_TRUE(group.initWithXML(doc.root()));
    EXPECT_EQ(group.name, "GroupClassic");
    EXPECT_EQ(group.unlockType, pelk::PuzzleGroup::SEQUENCE);
    EXPECT_EQ(group.stages, (Names{"A", "B"}));
}

TEST(PuzzleGroup, otherElementsAreRefusedAndLeaveTheRecordAsItWas) {
    // The wrong element has a name and a Stage child of its own, so a record that read before
    // checking the element would end up with Z in both fields.
    auto wrong = kit::XmlDocument::parse(R"(<StageData name="Z" unlockType="x"><Stage name="Z"/></StageData>)");
    pelk::PuzzleGroup group;
    group.name = "kept";
    EXPECT_FALSE(group.initWithXML(wrong.root()));
    EXPECT_FALSE(group.initWithXML(kit::XmlElement()));
    EXPECT_EQ(group.name, "kept");
    EXPECT_TRUE(group.stages.empty());
}

}  // namespace
