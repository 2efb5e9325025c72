/*
 * Checks how a menu finds its data by name in the shared asset manager, builds a node tree from it
 * and hands out a puzzle. The fixture puts one parsed menu and one puzzle into Root::assets before
 * a test and drops that global afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/data/MenuData.h"
#include "game/data/PuzzleData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/MenuBase.h"
#include "game/view/menuLayout/MLNode.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {
namespace {

class MenuBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Root::assets = std::make_shared<VandrelAssetManager>(1);
        std::ifstream file(std::filesystem::path(PELK_FIXTURES_DIR) / "menuLayout" / "TestMenu.xml");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto document = kit::XmlDocument::parse(text);
        auto menu = std::make_shared<MenuData>();
        ASSERT_TRUE(menu->initWithXML(document.root()));
        Root::assets->addMenu(menu->name, menu);
        puzzle = std::make_shared<PuzzleData>();
        puzzle->name = "SAL1_TwoSides";
        puzzle->setTheme("theme3");
        Root::assets->addPuzzle(puzzle->name, puzzle);
    }
    void TearDown() override { Root::assets.reset(); }

    // Kept so that tests can compare pointers: the menu must hand out this very object, not a
    // copy.
    std::shared_ptr<PuzzleData> puzzle;
};

TEST_F(MenuBaseTest, withoutAMenuFileThereIsNothingToBuild) {
    MenuBase menu;
    EXPECT_FALSE(menu.getMenuData());
    EXPECT_FALSE(menu.getRootNode());
    EXPECT_FALSE(menu.getPuzzle());
    // A name that the asset manager does not know must give the same empty result as no name.
    menu.menu_file = "NoSuchMenu";
    EXPECT_FALSE(menu.getRootNode());
}

TEST_F(MenuBaseTest, buildsItsTreeOnceAndHandsOutTheNamedPuzzle) {
    MenuBase menu;
    menu.menu_file = "TestMenu";
    ASSERT_TRUE(menu.getMenuData());
    const auto root = menu.getRootNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "root");
    // The second call returns the same pointer, which shows the tree is kept and not rebuilt.
    EXPECT_EQ(menu.getRootNode(), root);

    EXPECT_EQ(menu.getPuzzle(), puzzle);
    EXPECT_EQ(puzzle->theme(), "theme3");
    // Passing a theme changes the shared puzzle itself, so other holders see theme4 too.
    EXPECT_EQ(menu.getPuzzle("theme4"), puzzle);
    EXPECT_EQ(puzzle->theme(), "theme4");
}

}  // namespace
}  // namespace pelk
