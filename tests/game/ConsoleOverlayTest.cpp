/*
 * Pins the shared console overlay as a silent object: a logged message adds no child to the
 * overlay and no line to the log capture.
 */
#include <gtest/gtest.h>

#include "game/ConsoleOverlay.h"
#include "kit/util/Log.h"

namespace pelk {
namespace {

TEST(ConsoleOverlay, isOneObjectWhoseLogLeavesNoTrace) {
    kit::LogCapture capture;
    const auto& overlay = ConsoleOverlay::instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(ConsoleOverlay::instance().get(), overlay.get());
    overlay->log("[GameState] progress loaded");
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace pelk
