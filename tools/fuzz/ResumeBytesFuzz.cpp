// Feeds arbitrary bytes to the resume-file reader, asking for the id the bytes carry and for another.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/data/ResumeData.h"
#include "kit/storage/EndOfStreamError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::int32_t carried = 0;
    if (size >= 6) {
        carried = static_cast<std::int32_t>((std::uint32_t{data[2]} << 24) | (std::uint32_t{data[3]} << 16) |
                                            (std::uint32_t{data[4]} << 8) | std::uint32_t{data[5]});
    }
    for (std::int32_t id : {carried, carried ^ 1}) {
        try {
            auto resume = pelk::PlatformAndroid::readResumeBytes(bytes, id);
            if (!resume) continue;
            if (resume->grid.size() != pelk::ResumeData::CELL_COUNT) __builtin_trap();
            // A record read back writes as a record that reads back the same.
            resume->id = id;
            const auto again = pelk::PlatformAndroid::readResumeBytes(pelk::PlatformAndroid::buildResumeBytes(*resume), id);
            if (!again || again->puzzle != resume->puzzle || again->turns != resume->turns ||
                again->grid != resume->grid) {
                __builtin_trap();
            }
        } catch (const kit::EndOfStreamError&) {
        }
    }
    return 0;
}
