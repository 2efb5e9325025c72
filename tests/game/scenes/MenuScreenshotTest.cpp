#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "game/view/TitlePage.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/render/Bitmap.h"
#include "kit/ui/ScrollContainer.h"

namespace {

namespace fs = std::filesystem;
using menu_test::MenuWorld;

// References are kept at a quarter of the size, each pixel the mean of a 4 × 4 block: small files that still show
// any element that moved, went or changed its look.
constexpr int REFERENCE_STEP = 4;
// Pixels whose channels differ by more than this count as changed: text edges move by a step between GL drivers.
constexpr int CHANNEL_TOLERANCE = 16;
// The share of changed pixels a screen may have against its reference.
constexpr double CHANGED_SHARE = 0.005;

fs::path screenPath(const std::string& name) {
    const fs::path folder = fs::path(PELK_SOURCE_DIR) / "build" / "screens";
    fs::create_directories(folder);
    return folder / (name + ".png");
}

fs::path referencePath(const std::string& name) {
    return fs::path(PELK_FIXTURES_DIR) / "menu" / "screens" / (name + ".png");
}

kit::Bitmap reduced(const kit::Bitmap& full) {
    kit::Bitmap small(full.width() / REFERENCE_STEP, full.height() / REFERENCE_STEP);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            std::uint32_t argb = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int sum = 0;
                for (int dy = 0; dy < REFERENCE_STEP; ++dy) {
                    for (int dx = 0; dx < REFERENCE_STEP; ++dx) {
                        sum += (full.pixelAt(x * REFERENCE_STEP + dx, y * REFERENCE_STEP + dy) >> shift) & 0xFF;
                    }
                }
                argb |= static_cast<std::uint32_t>(sum / (REFERENCE_STEP * REFERENCE_STEP)) << shift;
            }
            small.setPixel(x, y, argb);
        }
    }
    return small;
}

// Writes the screen for a person to look at and compares it with its reference; PELK_UPDATE_GOLDEN=1 rewrites the
// reference after an intended change.
void checkScreen(MenuWorld& world, const std::string& name) {
    const kit::Bitmap screen = world.draw()->readPixels();
    ASSERT_TRUE(screen.savePng(screenPath(name).string()));
    const kit::Bitmap small = reduced(screen);
    if (std::getenv("PELK_UPDATE_GOLDEN")) {
        fs::create_directories(referencePath(name).parent_path());
        ASSERT_TRUE(small.savePng(referencePath(name).string()));
    }
    const auto reference = kit::Bitmap::load(referencePath(name).string());
    ASSERT_TRUE(reference) << "no reference for " << name;
    const int changed = small.countDifferentPixels(*reference, CHANNEL_TOLERANCE);
    EXPECT_LE(changed, CHANGED_SHARE * small.width() * small.height()) << name;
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

// The title page, the credits page and stage A with every kind of result, on both phone shapes with the shipped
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

        world.tap(*table.titlePage->iButton());
        world.advance(1);
        checkScreen(world, "menu_credits_" + size);

        table._pages->scrollToPageIndex(pelk::Table::TITLE_PAGE, 0, 0);
        world.advance(0.1);
        world.tap(*table.titlePage->classicButton());
        world.advance(1);
        checkScreen(world, "menu_stageA_" + size);
    }
}

}  // namespace
