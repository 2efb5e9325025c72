/*
 * Checks that the query for other playing music answers false.
 */
#include <gtest/gtest.h>

#include "game/nativeExtensions/SysAudio.h"

namespace pelk {
namespace {

TEST(SysAudio, reportsNoOtherMusicSoTheOptionAloneDecides) { EXPECT_FALSE(SysAudio::isMusicPlaying()); }

}  // namespace
}  // namespace pelk
