/*
 * Loads the shipped textures, sounds and themes through the asset and resource managers and checks
 * what arrives, partly against the tables in the inventory header. Loading is asynchronous: load()
 * queues folders and starts the queue, then pump() advances a counted clock and runs due work
 * until nothing is pending, so the checks see finished results. The run loop, ResManager and
 * Constants::halfTheme are shared by the whole process, so the fixture resets them when a test
 * ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedDataSupport.h"
#include "ShippedInventory.h"
#include "game/data/ColourTheme.h"
#include "game/data/Constants.h"
#include "game/data/SoundGroupData.h"
#include "game/data/ThemeData.h"
#include "game/resourceManager/ResManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Texture.h"
#include "kit/sound/Sound.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace pelk::test {
namespace {

// The shipped pictures and sounds loaded by the game's own asset and resource managers, as at start, on a
// hand-driven millisecond clock.
class ShippedArtLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        loop.clear();
        // The lambda reads this object's `now`, so time stands still until pump() raises it. The
        // former source is kept because the lambda must not outlive the fixture.
        previousClock = loop.setClockSource([this] { return now; });
        ResManager::instance().clear();
    }
    void TearDown() override {
        ResManager::instance().clear();
        loop.clear();
        loop.setClockSource(previousClock);
        Constants::halfTheme = false;
    }

    void pump() {
        // Each turn moves the clock 1 ms before running what is due, so delayed work comes due in
        // its turn. The limit of 200000 turns ends a load that never settles, and the callers then
        // fail on their own checks instead of hanging.
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }

    std::shared_ptr<VandrelAssetManager> load(const std::vector<VandrelAssetManager::Asset>& folders, double scale) {
        auto assets = std::make_shared<VandrelAssetManager>(scale);
        assets->enqueue(folders);
        assets->loadQueue();
        pump();
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_FALSE(assets->isLoading());
        return assets;
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
};

TEST_F(ShippedArtLoad, everyInterfaceTextureArrivesAtTheSameSizeFromBothScales) {
    kit::LogCapture quiet;
    auto one = load({assetsDir() / "textures_png" / "1x"}, 1);
    auto two = load({assetsDir() / "textures_png" / "2x"}, 2);
    for (const Named& named : UI_TEXTURES) {
        auto small = one->getTexture(named.name);
        auto large = two->getTexture(named.name);
        ASSERT_TRUE(small && large) << named.name;
        // A 2x picture has twice the pixels, so in points both are the same size.
        EXPECT_DOUBLE_EQ(small->width(), large->width()) << named.name;
        EXPECT_DOUBLE_EQ(small->height(), large->height()) << named.name;
        EXPECT_DOUBLE_EQ(large->nativeWidth(), 2 * small->nativeWidth()) << named.name;
        // Only the width decides whether the size is checked, so overlayScreen must measure 1024 x
        // 640 points while a row with 0, 0 passes at any size.
        if (named.w > 0) {
            EXPECT_DOUBLE_EQ(small->width(), named.w) << named.name;
            EXPECT_DOUBLE_EQ(small->height(), named.h) << named.name;
        }
    }
    EXPECT_GE(one->getTextures("press_shadow").size(), 2u);
    EXPECT_GE(one->getTextures("palette_fold_0").size(), 2u);
    // Equal counts can reveal a picture present at one scale only, even when the table doesn't
    // list it.
    EXPECT_EQ(one->getTextureNames().size(), two->getTextureNames().size());
}

TEST_F(ShippedArtLoad, everyEffectDecodesAndEverySoundGroupHasMembers) {
    auto assets = load({assetsDir() / "audio", assetsDir() / "sounds"}, 1);
    for (const char* name : EFFECT_NAMES) {
        auto sound = assets->getSound(name);
        ASSERT_TRUE(sound) << name;
        EXPECT_GT(sound->lengthMilliseconds(), 0) << name;
    }
    for (const char* group : {"fold_start", "fold_next", "fold_corner"}) {
        // A group record carries only a prefix; its members are looked up among the loaded sounds,
        // so a group can exist and still be empty.
        ASSERT_TRUE(assets->getSoundGroup(group)) << group;
        EXPECT_FALSE(assets->getSoundNames(assets->getSoundGroup(group)->soundsPrefix).empty()) << group;
    }
}

TEST_F(ShippedArtLoad, everyShippedThemeLoadsItsAtlasAtBothSizes) {
    auto assets = load({assetsDir() / "themes"}, 1);
    ASSERT_EQ(assets->getAllThemes().size(), 11u);
    for (bool half : {false, true}) {
        Constants::halfTheme = half;
        // The resource manager is emptied before the other folder is added, so the half round
        // can't be served from the full-size folder.
        ResManager::instance().clear();
        ResManager::instance().addDirectories({assetsDir() / (half ? "themeTextures_png_half" : "themeTextures_png")});
        for (const auto& [name, theme] : assets->getAllThemes()) {
            bool done = false;
            // Completion is reported through the callback, so `done` means something only after
            // the pump.
            theme->loadAssets([&] { done = true; });
            pump();
            ASSERT_TRUE(done) << name;
            ASSERT_TRUE(theme->atlas) << name << (half ? " half" : " full");
            auto statics = ColourTheme::getStaticTextures(*theme);
            ASSERT_TRUE(statics.has_value()) << name;
            ASSERT_EQ(static_cast<int>(statics->size()), theme->numColours) << name;
            const auto folds = ColourTheme::getFoldingTextureGroups(*theme);
            for (int colour = 0; colour < theme->numColours; ++colour) {
                const auto& still = (*statics)[static_cast<std::size_t>(colour)];
                ASSERT_TRUE(still) << name << " colour " << colour + 1;
                EXPECT_DOUBLE_EQ(still->width(), still->height()) << name << " colour " << colour + 1;
                EXPECT_EQ(folds[static_cast<std::size_t>(colour)].size(), folds[0].size()) << name;
                EXPECT_GE(folds[static_cast<std::size_t>(colour)].size(), 2u) << name;
            }
            // Both rounds use the same theme objects, so each is unloaded here to be loaded afresh
            // at the other size.
            theme->unloadAssets();
        }
    }
}

}  // namespace
}  // namespace pelk::test
