// Feeds arbitrary bytes to the options-file reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/model/GameState.h"
#include "kit/storage/EndOfStreamError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    pelk::GameState::resetInstance();
    try {
        pelk::PlatformAndroid::readOptionsBytes(bytes);
    } catch (const kit::EndOfStreamError&) {
    }
    // The options as read write back in the newest layout, which reads back to the same values.
    const auto saved = pelk::PlatformAndroid::buildOptionsBytes();
    pelk::GameState::resetInstance();
    pelk::PlatformAndroid::readOptionsBytes(saved);
    if (pelk::PlatformAndroid::buildOptionsBytes() != saved) __builtin_trap();
    return 0;
}
