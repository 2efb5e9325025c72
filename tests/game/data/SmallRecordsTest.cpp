/*
 * Checks three small records that initWithXML fills from a parsed element, for sound groups,
 * stamps and menus, and the base class of the background loaders. The record tests cover absent
 * attributes and, for sound groups and menus, elements of another name. The loader is driven by
 * hand through done and progress.
 */
#include <gtest/gtest.h>

#include "game/data/BGLoaderBase.h"
#include "game/data/MenuData.h"
#include "game/data/SoundGroupData.h"
#include "game/data/StampData.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

TEST(SoundGroupData, readsLimitsAndKeepsDefaultsForAbsentOnes) {
    auto full = kit::XmlDocument::parse(
        R"(<SoundGroupData name="fold_next" minDelay="0.07" maxInstances="5" volumeVary="0.3" soundsPrefix="fold_next"/>)");
    pelk::SoundGroupData group;
    ASSERT_TRUE(group.initWithXML(full.root()));
    EXPECT_EQ(group.name, "fold_next");
    EXPECT_DOUBLE_EQ(group.minDelay, 0.07);
    EXPECT_EQ(group.maxInstances, 5);
    EXPECT_DOUBLE_EQ(group.volumeVary, 0.3);
    EXPECT_EQ(group.soundsPrefix, "fold_next");

    auto bare = kit::XmlDocument::parse(R"(<SoundGroupData name="fold_corner" soundsPrefix="fold_corner"/>)");
    pelk::SoundGroupData plain;
    ASSERT_TRUE(plain.initWithXML(bare.root()));
    // An absent limit does not always read 0: maxInstances falls back to -1, the other two numbers
    // to 0.
    EXPECT_EQ(plain.maxInstances, -1);
    EXPECT_EQ(plain.minDelay, 0);
    EXPECT_EQ(plain.volumeVary, 0);

    auto other = kit::XmlDocument::parse(R"(<ThemeData name="x"/>)");
    EXPECT_FALSE(pelk::SoundGroupData().initWithXML(other.root()));
}

// X marks a filled cell and a dot an empty one. Rows keep their own length, and a Line without
// data still takes its place as an empty row, so XX stays in the third row.
TEST(StampData, marksFilledCellsRowByRow) {
    auto doc = kit::XmlDocument::parse(R"(<StampData name="s"><Line data="X.X"/><Line/><Line data="XX"/></StampData>)");
    pelk::StampData stamp;
    ASSERT_TRUE(stamp.initWithXML(doc.root()));
    ASSERT_EQ(stamp.lines.size(), 3u);
    EXPECT_EQ(stamp.lines[0], (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(stamp.lines[1].empty());
    EXPECT_EQ(stamp.lines[2], (std::vector<bool>{true, true}));
}

TEST(MenuData, keepsItsRootNodeAfterTheFileIsGone) {
    pelk::MenuData menu;
    {
        // The document lives only inside this block, so the root node read after it must not
        // depend on it.
        auto doc = kit::XmlDocument::parse(R"(<MenuData name="m"><Node type="colour"><Node/></Node></MenuData>)");
        ASSERT_TRUE(menu.initWithXML(doc.root()));
    }
    EXPECT_EQ(menu.name, "m");
    EXPECT_EQ(menu.puzzle, "");
    EXPECT_EQ(menu.rootNodeData().attributeText("type"), "colour");
    EXPECT_EQ(menu.rootNodeData().children("Node").size(), 1u);

    auto wrong = kit::XmlDocument::parse(R"(<Menu name="m"/>)");
    EXPECT_FALSE(pelk::MenuData().initWithXML(wrong.root()));
    auto empty = kit::XmlDocument::parse(R"(<MenuData name="e"/>)");
    pelk::MenuData noNodes;
    ASSERT_TRUE(noNodes.initWithXML(empty.root()));
    EXPECT_TRUE(noNodes.rootNodeData().isEmpty());
}

TEST(BGLoaderBase, reportsDoneWithItselfAndLogsProgress) {
    pelk::BGLoaderBase loader;
    const pelk::BGLoaderBase* seen = nullptr;
    loader.doneFunction = [&](pelk::BGLoaderBase& done) { seen = &done; };
    loader.done();
    EXPECT_EQ(seen, &loader);
    // The capture starts after done, so the expected list holds the progress line alone.
    kit::LogCapture log;
    loader.progress(0.5);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[BGLoaderBase] progress: 0.5"});
}

}  // namespace
