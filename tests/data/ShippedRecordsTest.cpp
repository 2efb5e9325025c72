/*
 * Checks the shipped stage, group, completion, theme and sound records against fixed tables and
 * against each other. The first three tests each read the puzzle folder afresh into one bundle
 * sorted by record kind; the theme and sound tests walk their own folders. Where a table is used,
 * names are checked for membership and repetition and the totals are compared, so a missing record
 * fails as surely as an extra one. The lister test also fills a shared singleton, which it clears
 * before and after use.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ShippedDataSupport.h"
#include "game/data/CompletionData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleGroup.h"
#include "game/data/PuzzleLister.h"
#include "game/data/SoundGroupData.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"

namespace pelk::test {
namespace {

// Stages and completions are kept as lists, so a duplicate shows in their number, while groups are
// keyed by name and a later one replaces an earlier. Of the puzzles only the names are kept,
// enough to test whether a listed one exists.
struct Records {
    std::vector<std::shared_ptr<StageData>> stages;
    std::map<std::string, std::shared_ptr<PuzzleGroup>> groups;
    std::vector<CompletionData> completions;
    std::set<std::string> puzzles;
};

// Reads the puzzle folder as the asset manager does: each document by the local name of its root.
Records readPuzzleFolder() {
    Records records;
    for (const ShippedFile& file : shippedFiles("puzzles")) {
        // The checks in this function are EXPECT and not ASSERT, because a fatal assertion returns
        // without a value and so compiles only in a function returning void.
        EXPECT_TRUE(file.document.isValid()) << file.path;
        const kit::XmlElement root = file.document.root();
        const std::string kind = root.localName();
        if (kind == "StageData") {
            auto stage = std::make_shared<StageData>();
            EXPECT_TRUE(stage->initWithXML(root)) << file.path;
            EXPECT_EQ(file.path.parent_path(), assetsDir() / "puzzles") << "stage files sit at the top";
            EXPECT_TRUE(std::filesystem::is_directory(assetsDir() / "puzzles" / stage->name))
                << "beside a folder of their puzzles";
            records.stages.push_back(stage);
        } else if (kind == "PuzzleGroup") {
            auto group = std::make_shared<PuzzleGroup>();
            EXPECT_TRUE(group->initWithXML(root)) << file.path;
            records.groups[group->name] = group;
        } else if (kind == "CompletionData") {
            CompletionData completion;
            EXPECT_TRUE(completion.initWithXML(root)) << file.path;
            records.completions.push_back(completion);
        } else if (kind == "PuzzleData") {
            PuzzleData puzzle;
            // A puzzle that fails to parse is left out without a failure here; a stage that lists
            // it then fails when the name is looked up.
            if (puzzle.initWithXML(root)) records.puzzles.insert(puzzle.name);
        } else {
            // A new kind of record in the puzzle folder fails these tests until it gets a branch
            // of its own.
            ADD_FAILURE() << file.path << " holds an unknown record " << kind;
        }
    }
    return records;
}

TEST(ShippedRecords, stagesFollowTheTableAndListNinePuzzlesThatExist) {
    const Records records = readPuzzleFolder();
    // Equal totals, together with a lookup of each table row below, mean that no stage is missing,
    // doubled or unknown.
    ASSERT_EQ(records.stages.size(), stageTable().size());
    std::map<std::string, std::shared_ptr<StageData>> byName;
    std::set<std::string> listed;
    for (const auto& stage : records.stages) byName[stage->name] = stage;
    for (const StageRow& row : stageTable()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(byName.count(row.name));
        const StageData& stage = *byName[row.name];
        EXPECT_EQ(stage.order, row.order);
        EXPECT_EQ(stage.theme, row.theme);
        // The comparison works both ways: premium stages must have a display name and the others
        // must not.
        EXPECT_EQ(stage.displayName.has_value(), row.group == "GroupPremium");
        ASSERT_EQ(stage.puzzles.size(), 9u);
        for (std::size_t i = 0; i < stage.puzzles.size(); ++i) {
            const std::string& name = stage.puzzles[i];
            EXPECT_TRUE(records.puzzles.count(name)) << name;
            // The set spans the stages, so insertion fails for a name listed by two stages and
            // also for one listed twice in the same stage.
            EXPECT_TRUE(listed.insert(name).second) << name << " is in two stages";
            // The order of the list matters: in stage A the entry at index 1 must start with
            // "SAL2_".
            EXPECT_EQ(name.rfind("S" + row.name + "L" + std::to_string(i + 1) + "_", 0), 0u) << name;
            // The name is used unchanged as the file name, inside the folder named after the
            // stage, so a puzzle filed under another stage is caught even though its record was
            // read.
            EXPECT_TRUE(std::filesystem::exists(assetsDir() / "puzzles" / row.name / (name + ".xml"))) << name;
        }
    }
    for (const char* quoted : {"SAL1_TwoSides", "SBL1_NewColour", "S5C1L1_Diag1"}) EXPECT_TRUE(listed.count(quoted));
    EXPECT_EQ(byName["A"]->puzzles.front(), "SAL1_TwoSides");
}

TEST(ShippedRecords, groupsAndTheCompletionListNameEveryStageInOrder) {
    const Records records = readPuzzleFolder();
    ASSERT_EQ(records.groups.size(), 2u);
    ASSERT_TRUE(records.groups.count("GroupClassic"));
    ASSERT_TRUE(records.groups.count("GroupPremium"));
    const PuzzleGroup& classic = *records.groups.at("GroupClassic");
    const PuzzleGroup& premium = *records.groups.at("GroupPremium");
    EXPECT_EQ(classic.unlockType, PuzzleGroup::SEQUENCE);
    // Any unlock type passes for the premium group as long as it is set and is not the sequence
    // type of the classic group.
    EXPECT_NE(premium.unlockType, PuzzleGroup::SEQUENCE);
    EXPECT_FALSE(premium.unlockType.empty());
    // Comparing whole vectors fixes the order as well as the members. The completion list below is
    // the classic stages followed by the premium ones.
    EXPECT_EQ(classic.stages, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(premium.stages, (std::vector<std::string>{"5C1", "Pat1", "Conv"}));
    ASSERT_EQ(records.completions.size(), 1u);
    EXPECT_EQ(records.completions[0].stageNames,
              (std::vector<std::string>{"A", "B", "C", "D", "E", "5C1", "Pat1", "Conv"}));
}

TEST(ShippedRecords, theStageListerFindsTheStageOfEveryStagedPuzzle) {
    const Records records = readPuzzleFolder();
    PuzzleLister& lister = PuzzleLister::instance();
    // The lister is one shared instance, so stages left by another test could answer the lookups
    // below; the clear at the end does the same favour for later tests.
    lister.clear();
    for (const auto& stage : records.stages) lister.addStageData(stage);
    for (const auto& [name, group] : records.groups) lister.addGroupData(group);
    for (const auto& stage : records.stages) {
        for (const std::string& puzzle : stage->puzzles) {
            const auto found = lister.getStageForPuzzle(puzzle);
            ASSERT_TRUE(found) << puzzle;
            EXPECT_EQ(found->name, stage->name);
        }
    }
    // These puzzles exist as records but belong to no stage, so the lister has to come back
    // empty-handed for them.
    for (const char* outside : {"!NewLevel", "A 5c rib v 1", "A 5cloop1"}) {
        EXPECT_TRUE(records.puzzles.count(outside)) << outside;
        EXPECT_FALSE(lister.getStageForPuzzle(outside)) << outside;
    }
    // The successor of a stage's first puzzle is the second entry in that stage's own list,
    // whatever order the files were read in.
    EXPECT_EQ(lister.getNextPuzzle("SAL1_TwoSides").value_or(""), lister.getStageByName("A")->puzzles[1]);
    lister.clear();
}

TEST(ShippedRecords, themesFollowTheTable) {
    struct Row {
        std::string squareTexture;
        int colours;
    };
    // A theme normally names its squares after itself; theme1_three is the exception, borrowing
    // the texture of theme1 with 3 colours instead of 4.
    const std::map<std::string, Row> table = {
        {"theme1", {"theme1", 4}},       {"theme1_three", {"theme1", 3}}, {"theme2", {"theme2", 4}},
        {"theme3", {"theme3", 4}},       {"theme4", {"theme4", 4}},       {"theme5Col", {"theme5Col", 5}},
        {"themeConv", {"themeConv", 5}}, {"themePat1", {"themePat1", 4}}, {"themePat2", {"themePat2", 4}},
        {"themePat3", {"themePat3", 4}}, {"themePat4", {"themePat4", 4}},
    };
    std::set<std::string> seen;
    for (const ShippedFile& file : shippedFiles("themes")) {
        const kit::XmlElement root = file.document.root();
        ASSERT_EQ(root.localName(), "ThemeData") << file.path;
        ThemeData theme;
        ASSERT_TRUE(theme.initWithXML(root));
        const std::string name = theme.name;
        SCOPED_TRACE(name);
        // This has to be fatal, because the at() calls below would throw for a name the table does
        // not hold.
        ASSERT_TRUE(table.count(name));
        EXPECT_TRUE(seen.insert(name).second);
        EXPECT_EQ(file.path.stem().string(), name);
        EXPECT_EQ(theme.squareTextureName, table.at(name).squareTexture);
        EXPECT_EQ(theme.numColours, table.at(name).colours);
        // A theme record may not contain child elements.
        EXPECT_TRUE(root.children().empty());
    }
    // Each name seen was in the table and none came twice, so equal sizes mean that each row has
    // exactly one file.
    EXPECT_EQ(seen.size(), table.size());
    EXPECT_FALSE(seen.count("theme9"));
}

TEST(ShippedRecords, soundGroupsFollowTheTable) {
    struct Row {
        double minDelay;
        int maxInstances;
        double volumeVary;
    };
    // The values follow the order of Row: fold_next has a minimum delay of 0.07, at most 5
    // instances and a volume variation of 0.3.
    const std::map<std::string, Row> table = {
        {"fold_corner", {0, -1, 0}}, {"fold_next", {0.07, 5, 0.3}}, {"fold_start", {0.2, 12, 0.3}}};
    std::set<std::string> seen;
    for (const ShippedFile& file : shippedFiles("sounds")) {
        SoundGroupData group;
        ASSERT_TRUE(group.initWithXML(file.document.root())) << file.path;
        SCOPED_TRACE(group.name);
        ASSERT_TRUE(table.count(group.name));
        EXPECT_TRUE(seen.insert(group.name).second);
        EXPECT_EQ(file.path.stem().string(), group.name);
        // The record's name, its file's base name and its sound prefix must agree, so renaming a
        // group means changing all three along with the table.
        EXPECT_EQ(group.soundsPrefix, group.name);
        // The delay and the variation are fractions read from text, so they are compared with the
        // few units of rounding that EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(group.minDelay, table.at(group.name).minDelay);
        EXPECT_EQ(group.maxInstances, table.at(group.name).maxInstances);
        EXPECT_DOUBLE_EQ(group.volumeVary, table.at(group.name).volumeVary);
    }
    EXPECT_EQ(seen.size(), table.size());
}

}  // namespace
}  // namespace pelk::test
