/*
 * Gives widget tests real textures, a clock they can steer and a choice of automatic layout. SetUp
 * replaces the run loop's clock with the fixture's own counter and turns the loop until the queued
 * textures are in; a test can then call useLayout before it builds its widget. The constants and
 * the clock source are remembered beforehand and put back in TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "kit/anim/Juggler.h"
#include "kit/render/GlFixture.h"
#include "kit/time/RunLoop.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {

// The shipped interface textures a menu widget draws, loaded by the game's asset manager as Root::assets, with a
// hand-driven animation clock; the automatic layout and the configuration it reads are put back afterwards.
class MenuWidgetTest : public kit::testing::GlTest {
protected:
    explicit MenuWidgetTest(std::vector<std::string> textures) : _textures(std::move(textures)) {}

    void SetUp() override {
        GlTest::SetUp();
        // Animations and calls left from an earlier test would otherwise run on this test's clock.
        kit::Juggler::instance().purge();
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        assets = std::make_shared<VandrelAssetManager>(1);
        const auto folder = std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "textures_png" / "1x";
        for (const auto& name : _textures) assets->enqueue(VandrelAssetManager::Asset(folder / (name + ".png")));
        assets->loadQueue();
        // The limit on turns keeps a load that does not finish from hanging the run; the assertion
        // after the loop reports it instead.
        for (int turn = 0; turn < 10000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
        ASSERT_FALSE(assets->isLoading());
        for (const auto& name : _textures) ASSERT_TRUE(assets->getTexture(name)) << name;
        Root::assets = assets;
    }
    void TearDown() override {
        kit::Juggler::instance().purge();
        AutoSizer::instance().setCurrentLayout(nullptr);
        Constants::autoSize = _autoSize;
        Constants::layoutWidth = _layoutWidth;
        Constants::layoutHeight = _layoutHeight;
        Root::assets.reset();
        loop.clear();
        // The clock source set in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        loop.setClockSource(previousClock);
        GlTest::TearDown();
    }

    // Makes the built-in automatic layout current over a stage of that size, as the start-up does.
    static void useLayout(std::string_view set, std::string_view xml, int width, int height) {
        Constants::autoSize = std::string(set);
        Constants::layoutWidth = width;
        Constants::layoutHeight = height;
        auto doc = kit::XmlDocument::parse(xml);
        auto layout = std::make_shared<LayoutDataAuto>();
        // A failed assertion here leaves only this helper, with the constants already changed, and
        // the calling test carries on.
        ASSERT_TRUE(layout->initWithXML(doc.root()));
        AutoSizer::instance().setCurrentLayout(layout);
        AutoSizer::instance().onResize();
    }

    std::shared_ptr<VandrelAssetManager> assets;
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;

private:
    std::vector<std::string> _textures;
    // Read when the fixture is constructed, before useLayout can change the constants, so these
    // are the values to restore.
    std::optional<std::string> _autoSize = Constants::autoSize;
    int _layoutWidth = Constants::layoutWidth;
    int _layoutHeight = Constants::layoutHeight;
};

}  // namespace pelk::test
