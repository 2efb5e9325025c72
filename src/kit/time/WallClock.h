#pragma once

#include <cstdint>
#include <functional>

namespace kit {

// Calendar time in milliseconds since 1 January 1970 UTC, for names and stamps that must be unique across runs.
// Tests replace the source so that stamps are fixed.
class WallClock {
public:
    using Source = std::function<std::int64_t()>;

    static std::int64_t nowMilliseconds();
    // Returns the previous source; an empty source restores the system clock.
    static Source setSource(Source source);
};

}  // namespace kit
