#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/model/GridTestSupport.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/anim/Juggler.h"
#include "kit/render/GlFixture.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {

inline std::filesystem::path shippedAssetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

// Screens drawn as the player sees them: the shipped art and theme atlases loaded by the game's own managers on a
// hand-driven millisecond clock, sound effects off, and the shared canvas made afresh by each test.
class ShippedScreenTest : public kit::testing::GlTest {
protected:
    void SetUp() override {
        kit::testing::GlTest::SetUp();
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        kit::Juggler::instance().purge();
        GridClockTest::setSeededRandom(7);
        previousAssets = Root::assets;
        GameState::instance().setEnabledSoundFX(false, false);
        kit::LogCapture quiet;
        ResManager::instance().clear();
        ResManager::instance().addDirectories({shippedAssetsDir() / "themeTextures_png"});
    }
    void TearDown() override {
        kit::Juggler::instance().purge();
        kit::Random::setSource({});
        if (theme) theme->unloadAssets();
        ResManager::instance().clear();
        Root::assets = previousAssets;
        Root::renderCanvas.reset();
        GameState::instance().setEnabledSoundFX(true, false);
        loop.clear();
        loop.setClockSource(previousClock);
        kit::testing::GlTest::TearDown();
    }

    void pump() {
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    // A fresh asset manager over the folders, loaded in full and published as Root::assets.
    void loadAssets(const std::vector<VandrelAssetManager::Asset>& folders) {
        kit::LogCapture quiet;
        auto assets = std::make_shared<VandrelAssetManager>(1);
        assets->enqueue(folders);
        assets->loadQueue();
        pump();
        Root::assets = assets;
    }
    // A shipped puzzle shown in the theme, whose atlas is loaded (and released at the end of the test).
    std::shared_ptr<PuzzleData> shippedPuzzle(const std::string& stage, const std::string& name,
                                              const std::string& themeName) {
        std::ifstream file(shippedAssetsDir() / "puzzles" / stage / (name + ".xml"));
        std::stringstream text;
        text << file.rdbuf();
        auto document = kit::XmlDocument::parse(text.str());
        auto puzzle = std::make_shared<PuzzleData>();
        EXPECT_TRUE(puzzle->initWithXML(document.root())) << name;
        puzzle->setTheme(themeName);
        theme = Root::assets->getTheme(themeName);
        EXPECT_TRUE(theme) << themeName;
        bool loaded = false;
        kit::LogCapture quiet;
        theme->loadAssets([&] { loaded = true; });
        pump();
        EXPECT_TRUE(loaded && theme->atlas) << themeName;
        return puzzle;
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
    std::shared_ptr<VandrelAssetManager> previousAssets;
    std::shared_ptr<ThemeData> theme;
};

}  // namespace pelk::test
