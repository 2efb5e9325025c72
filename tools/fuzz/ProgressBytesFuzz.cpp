// Feeds arbitrary bytes to the progress-file reader, as the newest and as an older file, over the shipped stages.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "game/model/GameState.h"
#include "kit/storage/KeyValueStore.h"
#include "FuzzWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpShippedStages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    pelk::GameState::resetInstance();
    for (bool latest : {true, false}) {
        try {
            pelk::GameState::instance().loadBytes(bytes, latest);
        } catch (const std::exception&) {
            // Damage (a file cut short, a best below its gold), refused as the platform layer refuses it.
        }
    }
    // Whatever was read must write back as a well-formed file that reads again.
    const auto saved = pelk::GameState::instance().buildSaveBytes();
    pelk::GameState::resetInstance();
    if (!pelk::GameState::instance().loadBytes(saved)) __builtin_trap();
    // Nothing kept for the next input: a run that ends holding more than it found makes the fuzzer run it again
    // and search for a leak.
    pelk::GameState::resetInstance();
    kit::KeyValueStore::forgetAll();
    return 0;
}
