// Feeds any text to the asset manager as one XML file: it builds whatever record the root element names (puzzle,
// stage, group, completion list, theme, sound group, stamp, menu, layout) and refuses the rest. A sound group it
// registers is then built into the sound manager's group and limit. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/MenuData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/SoundGroupData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/menuLayout/MLNode.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {
double now = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kit::Log::setSink([](const std::string&) {});
    // The manager loads one entry per 1 ms timeout; the clock moves only when the input is pumped.
    kit::RunLoop::instance().setClockSource([] { return now; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& loop = kit::RunLoop::instance();
    {
        auto assets = std::make_shared<pelk::VandrelAssetManager>(1);
        assets->enqueue(pelk::VandrelAssetManager::EmbeddedAsset{"fuzz", pelk::VandrelAssetManager::Bytes(data, data + size)});
        assets->loadQueue();
        for (int turn = 0; turn < 10 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
        if (assets->isLoading()) __builtin_trap();

        const auto doc = kit::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        const std::string name = doc.root().attributeText("name");
        for (const auto& [themeName, theme] : assets->getAllThemes()) theme->atlasFileName();
        if (auto group = assets->getSoundGroup(name)) {
            pelk::SoundManager sounds(1);
            sounds.setSoundSource({[](const std::string&) { return std::vector<std::string>{}; },
                                   [](const std::string&) { return nullptr; }});
            if (!sounds.addSoundGroup(*group) || !sounds.getLimit(group->name)) __builtin_trap();
            sounds.getLimit(group->name)->canPlay();
            sounds.playSoundGroup(group->name);
        }
        if (auto menu = assets->getMenu(name)) menu->getRootNode();
    }
    // The records that left the manager go too, so that each input starts from nothing.
    pelk::PuzzleLister::instance().clear();
    pelk::GameState::completionData = nullptr;
    loop.clear();
    return 0;
}
