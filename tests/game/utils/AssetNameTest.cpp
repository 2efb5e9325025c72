/*
 * Checks how a path is split into a base name and an extension, or rejected as having no name,
 * with one table of paths run through fromPath.
 */
#include <gtest/gtest.h>

#include "game/utils/AssetName.h"

namespace {

TEST(AssetName, takesTheNameFromTheLastSegment) {
    struct Case {
        const char* path;
        const char* base;  // null: no name
        const char* extension;
    };
    // Either slash ends a folder, %20 becomes a space and a leading "!" is dropped. A dot in a
    // folder name does not count, and a name needs both a base and an extension: "jpeg" passes,
    // "toolong" does not.
    const Case cases[] = {
        {"puzzles/A/SAL1_TwoSides.xml", "SAL1_TwoSides", "xml"},
        {"/data/puzzles/Levels/A%205cloop1.xml", "A 5cloop1", "xml"},
        {"C:\\assets\\sq1_fold_0000.PNG", "sq1_fold_0000", "PNG"},
        {"themeTextures_png/theme1_full.xml", "theme1_full", "xml"},
        {"textures/a-b c.jpeg", "a-b c", "jpeg"},
        {"dir.v2/NewLevel.xml", "NewLevel", "xml"},
        {"puzzles/!NewLevel.xml", "NewLevel", "xml"},
        {"noextension", nullptr, nullptr},
        {"folder/.xml", nullptr, nullptr},
        {"file.toolong", nullptr, nullptr},
        {"trailing/", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto name = pelk::AssetName::fromPath(c.path);
        if (!c.base) {
            EXPECT_FALSE(name.has_value()) << c.path;
            continue;
        }
        ASSERT_TRUE(name.has_value()) << c.path;
        EXPECT_EQ(name->base, c.base) << c.path;
        EXPECT_EQ(name->extension, c.extension) << c.path;
    }
    // kind gives the extension in lower case, while extension keeps it as written.
    EXPECT_EQ(pelk::AssetName::fromPath("a/B.PnG")->kind(), "png");
}

}  // namespace
