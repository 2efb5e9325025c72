// Feeds arbitrary text to the launch-command reader, signed so that the progress store runs it, over the shipped
// stages, as clipboard text and as a launch argument.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/InvokerAndroid.h"
#include "game/Platform.h"
#include "game/data/CommandChecksum.h"
#include "game/model/GameState.h"
#include "kit/sys/LaunchArguments.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/time/RunLoop.h"
#include "FuzzWorld.h"

namespace {

std::shared_ptr<kit::RecordingDesktop>& desktop() {
    static auto recorder = std::make_shared<kit::RecordingDesktop>();
    return recorder;
}

// Writes nothing: the store's saves and options only count.
class SilentPlatform : public pelk::Platform {
public:
    static void installNew() { install(std::shared_ptr<SilentPlatform>(new SilentPlatform())); }
    bool saveBytes(const Bytes&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpShippedStages();
    kit::Desktop::install(desktop());
    SilentPlatform::installNew();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pelk::GameState::resetInstance();
    auto& state = pelk::GameState::instance();
    state.setLoadedPuzzles();
    state.setLevelDone("A1", 5, false);
    {
        pelk::InvokerAndroid invoker;
        invoker.onPelkURLInvoke(text);
        const auto star = text.find('*');
        const std::string command = text.substr(0, star);
        invoker.onPelkURLInvoke(command + "*" + pelk::CommandChecksum::of(command));
        kit::LaunchArguments::instance().invoke({"pelk://" + command + "*" + pelk::CommandChecksum::of(command)});
        while (kit::RunLoop::instance().hasPending()) kit::RunLoop::instance().runDue();
    }
    kit::LaunchArguments::instance().reset();
    desktop()->openedUrls.clear();
    // An import only ever improves a result and never records a count below 1.
    const int a1 = state.isLevelDone("A1");
    if (a1 < 1 || a1 > 5) __builtin_trap();
    for (const auto& [name, puzzle] : fuzz::puzzles()) {
        if (state.isLevelDone(name) < 0) __builtin_trap();
    }
    return 0;
}
