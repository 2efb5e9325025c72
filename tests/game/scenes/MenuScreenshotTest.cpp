#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "game/view/CreditsPage.h"
#include "game/view/ScreenshotSupport.h"
#include "game/view/TitlePage.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/render/Bitmap.h"
#include "kit/ui/Check.h"
#include "kit/ui/ScrollContainer.h"

namespace {

namespace fs = std::filesystem;
using menu_test::MenuWorld;

fs::path referencePath(const std::string& name) {
    return fs::path(PELK_FIXTURES_DIR) / "menu" / "screens" / (name + ".png");
}

// Writes the screen for a person to look at.
kit::Bitmap writeScreen(MenuWorld& world, const std::string& name) {
    kit::Bitmap screen = world.draw()->readPixels();
    EXPECT_TRUE(screen.savePng(pelk::test::screenshotPath(name).string())) << name;
    return screen;
}

// Writes the screen and compares it with its reference.
void checkScreen(MenuWorld& world, const std::string& name) {
    pelk::test::expectLikeReference(writeScreen(world, name), referencePath(name));
}

// The root scene's background behind the menu, as the player sees it.
void addBackground(MenuWorld& world) {
    const auto bytes = pelk::embedded::file("Background.png");
    const auto bitmap = kit::Bitmap::decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(bitmap);
    auto background = std::make_shared<kit::Image>(kit::Texture::fromBitmap(*bitmap));
    background->setWidth(MenuWorld::WIDTH);
    background->setHeight(world.height);
    world.stage->addChildAt(background, 0);
}

// The title page, the credits page (also with options changed) and stage A with every kind of result, on both phone shapes with the shipped
// layouts.
TEST(MenuScreenshots, titleCreditsAndAStagePageWithMixedResults) {
    for (bool isTall : {false, true}) {
        MenuWorld world(isTall, false, menu_test::shippedAssets() / "layouts");
        const std::string size = isTall ? "1136" : "960";
        SCOPED_TRACE(size);
        {
            kit::LogCapture quiet;
            world.renderThumbnails();
        }
        pelk::GameState& state = pelk::GameState::instance();
        // Perfect, passed, not passed and never solved, twice over.
        for (const auto& [name, best] : std::vector<std::pair<std::string, int>>{
                 {"SAL1_TwoSides", 1}, {"SAL2_Box", 2}, {"SAL3_Stripes", 5}, {"SAL5_Frame", 3},
                 {"SAL6_Steps", 4}, {"SAL7_Rings", 9}}) {
            state.setLevelDone(name, best, false);
        }
        addBackground(world);
        auto& table = world.makeTable();
        world.advance(0.5);
        checkScreen(world, "menu_title_" + size);

        world.tap(*table.titlePage()->iButton());
        world.advance(1);
        checkScreen(world, "menu_credits_" + size);
        // The menu's music off and the puzzles' on: each box turned from its first-start state.
        world.tap(*table.creditsPage()->musicCheck());
        world.tap(*table.creditsPage()->gameMusicCheck());
        world.advance(0.5);
        writeScreen(world, "menu_options_changed_" + size);
        world.tap(*table.creditsPage()->musicCheck());
        world.tap(*table.creditsPage()->gameMusicCheck());

        table.pages()->scrollToPageIndex(pelk::Table::TITLE_PAGE, 0, 0);
        world.advance(0.1);
        world.tap(*table.titlePage()->classicButton());
        world.advance(1);
        checkScreen(world, "menu_stageA_" + size);
    }
}

// In developer mode: the developer list of every puzzle over the title page, as its button opens it.
TEST(MenuScreenshots, theDeveloperListOverTheTitlePage) {
    for (bool isTall : {false, true}) {
        MenuWorld world(isTall, true, menu_test::shippedAssets() / "layouts");
        const std::string size = isTall ? "1136" : "960";
        SCOPED_TRACE(size);
        MenuWorld::load(*world.assets, {menu_test::shippedAssets() / "layouts" / "desktop_1080" / "Debug.xml"});
        addBackground(world);
        auto& table = world.makeTable();
        world.advance(0.5);
        world.tap(*table.titlePage()->debugButton());
        world.advance(0.5);
        ASSERT_TRUE(table.debugPage());
        writeScreen(world, "developer_list_" + size);
    }
}

}  // namespace
