/*
 * Feeds an atlas from XML or by hand and reads back its regions, frames and name lists. The XML
 * route covers scaling, replacement and rejected entries, and the manual route covers prefix
 * search and removal. Log captures confirm that bad input is reported and does not throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/view/OnlyAtlas.h"
#include "kit/util/Log.h"

namespace pelk {
namespace {

// The spinner comes twice, Bar has no frame attributes and the last entry has no name, so one text
// covers replacement, absent frames and rejection.
const char* const PRELOAD_XML = R"(<?xml version="1.0"?>
<TextureAtlas imagePath="preload@2x.png">
  <SubTexture name="Default_logo_Both" x="10" y="20" width="300" height="100" frameX="-4" frameY="-6"
              frameWidth="308" frameHeight="112"/>
  <SubTexture name="spinner" x="0" y="200" width="64" height="64" frameWidth="0" frameHeight="64"/>
  <SubTexture name="Bar" x="0" y="300" width="8" height="8"/>
  <SubTexture name="spinner" x="2" y="4" width="6" height="8"/>
  <SubTexture x="1" y="1" width="1" height="1"/>
</TextureAtlas>)";

TEST(OnlyAtlas, readsRegionsAndFramesDividedByTheScale) {
    kit::LogCapture capture;
    const OnlyAtlas atlas(PRELOAD_XML, 2);
    // At scale 2 the region 10, 20, 300, 100 becomes 5, 10, 150, 50, and the frame offsets keep
    // their sign: -4 becomes -2.
    EXPECT_EQ(atlas.getRegion("Default_logo_Both"), (kit::Rectangle{5, 10, 150, 50}));
    EXPECT_EQ(atlas.getFrame("Default_logo_Both"), (kit::Rectangle{-2, -3, 154, 56}));
    EXPECT_EQ(atlas.getRegion("spinner"), (kit::Rectangle{1, 2, 3, 4})) << "a later sub-texture replaces";
    // The first spinner has a frame width of zero and the one that replaces it has no frame, so
    // nothing may be reported.
    EXPECT_EQ(atlas.getFrame("spinner"), std::nullopt);
    EXPECT_EQ(atlas.getFrame("Bar"), std::nullopt);
    EXPECT_EQ(atlas.getRegion("missing"), std::nullopt);
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"Bar", "Default_logo_Both", "spinner"}));
    EXPECT_TRUE(capture.contains("[OnlyAtlas] skipped a bad SubTexture")) << "the nameless one";
}

TEST(OnlyAtlas, appendsNamesByPrefixAndSortsTheWholeListWithoutRegardToCase) {
    OnlyAtlas atlas;
    atlas.addRegion("press_shadow_02", {0, 0, 1, 1});
    atlas.addRegion("Press_shadow_01", {0, 0, 1, 1}, kit::Rectangle{0, 0, 2, 2});
    atlas.addRegion("press_shadow_10", {0, 0, 1, 1});
    atlas.addRegion("other", {0, 0, 1, 1});
    std::vector<std::string> names{"zeta", "Alpha"};
    atlas.getNames(names, "press");
    // Press_shadow_01 is left out for its capital letter, while the two names already in the list
    // stay and are sorted in with the new ones.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "press_shadow_02", "press_shadow_10", "zeta"}));
    EXPECT_EQ(atlas.getNames("P"), (std::vector<std::string>{"Press_shadow_01"})) << "prefixes keep their case";

    // This region was added with a frame, so one removal has to clear both lookups.
    atlas.removeRegion("Press_shadow_01");
    EXPECT_EQ(atlas.getRegion("Press_shadow_01"), std::nullopt);
    EXPECT_EQ(atlas.getFrame("Press_shadow_01"), std::nullopt);
}

TEST(OnlyAtlas, textThatIsNoXmlLeavesItEmptyWithALoggedLine) {
    kit::LogCapture capture;
    const OnlyAtlas atlas(std::string_view("<TextureAtlas><SubTexture"), 1);
    EXPECT_TRUE(atlas.getNames().empty());
    EXPECT_TRUE(capture.contains("[OnlyAtlas] not XML"));
}

}  // namespace
}  // namespace pelk
