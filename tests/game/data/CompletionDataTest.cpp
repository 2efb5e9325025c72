/*
 * Checks how stage names are read from XML: accepted names are added to the end of the list, and a
 * refused element leaves the list untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/CompletionData.h"
#include "kit/xml/XmlDocument.h"

namespace {

using Names = std::vector<std::string>;

TEST(CompletionData, appendsTheStagesOfTheFirstStagesChildOnly) {
    auto doc = kit::XmlDocument::parse(R"(<CompletionData>
        <Stages><Stage name="A"/><Stage name="5C1"/></Stages><Stages><Stage name="ignored"/></Stages>
        </CompletionData>)");
    pelk::CompletionData completion;
    ASSERT_TRUE(completion.initWithXML(doc.root()));
    // The second reading appends the same two names again instead of replacing them or skipping
    // duplicates.
    ASSERT_TRUE(completion.initWithXML(doc.root()));
    EXPECT_EQ(completion.stageNames, (Names{"A", "5C1", "A", "5C1"}));

    auto empty = kit::XmlDocument::parse("<CompletionData/>");
    pelk::CompletionData none;
    // A missing Stages child is no error; it simply adds no names.
    EXPECT_TRUE(none.initWithXML(empty.root()));
    EXPECT_TRUE(none.stageNames.empty());
}

TEST(CompletionData, otherElementsAreRefusedAndLeaveTheListAsItWas) {
    auto wrong = kit::XmlDocument::parse(R"(<StageData><Stages><Stage name="Z"/></Stages></StageData>)");
    pelk::CompletionData completion;
    completion.stageNames = {"A"};
    EXPECT_FALSE(completion.initWithXML(wrong.root()));
    // A default-made element has no matching name, so it is refused too.
    EXPECT_FALSE(completion.initWithXML(kit::XmlElement()));
    EXPECT_EQ(completion.stageNames, Names{"A"});
}

}  // namespace
