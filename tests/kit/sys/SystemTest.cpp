/*
 * Checks that what System reports can be replaced by a set value, and that setting nullopt brings
 * the real answer back. Set values outlive a test, so each test clears its own at the end. The
 * screen density has one more source, an environment variable, used when no value is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/sys/System.h"

namespace {

TEST(System, reportsTheMachineUntilATestSetsAValue) {
    const auto real = kit::System::screenResolution();
    // Zero is accepted, so the test can also pass where no screen is attached.
    EXPECT_GE(real.width, 0);
    EXPECT_GE(real.height, 0);
    EXPECT_FALSE(kit::System::os().empty());
#ifdef NDEBUG
    // The expectation follows NDEBUG as this test was compiled, so the library must be built with
    // the same setting.
    EXPECT_FALSE(kit::System::isDebugBuild());
#else
    EXPECT_TRUE(kit::System::isDebugBuild());
#endif

    kit::System::setScreenResolution(kit::System::Resolution{640, 1136});
    kit::System::setOs("iPhone OS 6.1 iPhone5,1");
    kit::System::setDebugBuild(false);
    EXPECT_EQ(kit::System::screenResolution().width, 640);
    EXPECT_EQ(kit::System::screenResolution().height, 1136);
    EXPECT_EQ(kit::System::os(), "iPhone OS 6.1 iPhone5,1");
    EXPECT_FALSE(kit::System::isDebugBuild());

    kit::System::setScreenResolution(std::nullopt);
    kit::System::setOs(std::nullopt);
    kit::System::setDebugBuild(std::nullopt);
    EXPECT_EQ(kit::System::screenResolution().width, real.width);
    EXPECT_NE(kit::System::os(), "iPhone OS 6.1 iPhone5,1");
}

}  // namespace

namespace {

TEST(System, screenDpiComesFromTheSettingThenTheEnvironment) {
    ::unsetenv("PELK_SCREEN_DPI");
    EXPECT_EQ(kit::System::screenDpi(), kit::System::DEFAULT_SCREEN_DPI);
    ::setenv("PELK_SCREEN_DPI", "480", 1);
    EXPECT_EQ(kit::System::screenDpi(), 480);
    // The whole text must be a number above zero. 120dpi is refused rather than read as 120, and
    // each refusal gives the default.
    for (const char* unusable : {"", "dense", "-3", "0", "120dpi"}) {
        ::setenv("PELK_SCREEN_DPI", unusable, 1);
        EXPECT_EQ(kit::System::screenDpi(), kit::System::DEFAULT_SCREEN_DPI) << unusable;
    }
    kit::System::setScreenDpi(160);
    EXPECT_EQ(kit::System::screenDpi(), 160);
    kit::System::setScreenDpi(std::nullopt);
    ::unsetenv("PELK_SCREEN_DPI");
}

}  // namespace
