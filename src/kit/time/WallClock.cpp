/*
 * Gives the calendar time from a replaceable source, held in one static slot, or from the system
 * clock while that slot is empty.
 */
#include "kit/time/WallClock.h"

#include <chrono>

namespace kit {

namespace {
WallClock::Source& currentSource() {
    static WallClock::Source source;
    return source;
}
}  // namespace

std::int64_t WallClock::nowMilliseconds() {
    if (const auto& source = currentSource()) return source();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

WallClock::Source WallClock::setSource(Source source) {
    auto previous = std::move(currentSource());
    // The move leaves the slot unspecified, so it is overwritten at once.
    currentSource() = std::move(source);
    return previous;
}

}  // namespace kit
