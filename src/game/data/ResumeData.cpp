/*
 * Stamps a new record with the low 32 bits of the millisecond clock.
 */
#include "game/data/ResumeData.h"

#include "kit/time/WallClock.h"

namespace pelk {

ResumeData::ResumeData()
    : id(static_cast<std::int32_t>(static_cast<std::uint32_t>(kit::WallClock::nowMilliseconds()))) {}

}  // namespace pelk
