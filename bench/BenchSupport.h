#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "kit/render/Painter.h"
#include "kit/time/RunLoop.h"
#include "kit/xml/XmlDocument.h"

// What the game's benchmarks share: the shipped assets and a hand-driven millisecond clock.
namespace bench {

inline std::filesystem::path assetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

// Runs the run loop's timeouts until none is left, a millisecond a turn on the clock `now` stands for.
inline void pump(double& now) {
    auto& loop = kit::RunLoop::instance();
    for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
        now += 1;
        loop.runDue();
    }
}

// Loads the shipped assets given into a fresh asset manager, on the clock `now` stands for, makes it the game's and
// lets the theme atlases be found, as the start-up leaves them.
inline std::shared_ptr<pelk::VandrelAssetManager> loadShippedAssets(
    double& now, const std::vector<pelk::VandrelAssetManager::Asset>& assets) {
    auto manager = std::make_shared<pelk::VandrelAssetManager>(1);
    manager->enqueue(assets);
    manager->loadQueue();
    pump(now);
    pelk::Root::assets = manager;
    pelk::ResManager::instance().addDirectories({assetsDir() / "themeTextures_png"});
    return manager;
}

// Makes a built-in automatic layout current over a stage of that size, as the start-up does.
inline void useAutoLayout(std::string_view set, std::string_view xml, double width, double height) {
    pelk::Constants::autoSize = std::string(set);
    pelk::Constants::layoutWidth = static_cast<int>(width);
    pelk::Constants::layoutHeight = static_cast<int>(height);
    auto layout = std::make_shared<pelk::LayoutDataAuto>();
    layout->initWithXML(kit::XmlDocument::parse(xml).root());
    pelk::AutoSizer::instance().setCurrentLayout(layout);
    pelk::AutoSizer::instance().onResize();
}

// The draw calls and quads of the painter's last operation.
inline void reportDrawCalls(benchmark::State& state, const kit::Painter& painter) {
    state.counters["drawCalls"] = painter.statistics().drawCalls;
    state.counters["quads"] = painter.statistics().quads;
}

}  // namespace bench
