/*
 * Checks how MobileDeviceInfo sorts a screen into a size type and scale factor, and how it names
 * Apple models from the system text. The tests feed it through the overrides in kit::System and
 * through the stage size in Constants. generate() returns a record and also sets
 * Constants::halfTheme, which is shared by the whole program, so the fixture puts such state back
 * after each test.
 */
#include <gtest/gtest.h>

#include "game/data/Constants.h"
#include "game/data/MobileDeviceInfo.h"
#include "kit/sys/System.h"

namespace {

using pelk::Constants;
using pelk::MobileDeviceInfo;

class MobileDeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::System::setDebugBuild(false);
        // With a system that names no Apple model, halfTheme stays false unless a test sets
        // another system.
        kit::System::setOs("Linux");
    }
    void TearDown() override {
        // An empty optional takes the override away, so later tests in the same program do not see
        // this screen, system or build kind.
        kit::System::setScreenResolution(std::nullopt);
        kit::System::setOs(std::nullopt);
        kit::System::setDebugBuild(std::nullopt);
        Constants::halfTheme = false;
        Constants::stageWidth = 1024;
        Constants::stageHeight = 768;
    }
};

// The shorter side decides first: up to 320 is the standard phone, however long the other side is,
// and above 640 is the iPad type. In between, a longer side above 960 makes it an iPhone 5,
// otherwise a retina phone. The scale factor becomes 2 once the shorter side passes 768. Turning
// the screen changes nothing, as the two rows of 640 and 1136 show.
TEST_F(MobileDeviceInfoTest, classifiesScreensBySides) {
    struct Case {
        int width, height;
        int sizeType, scaleFactor;
    };
    const Case cases[] = {
        {1080, 1920, MobileDeviceInfo::SIZE_TYPE_IPAD, 2},
        {640, 1136, MobileDeviceInfo::SIZE_TYPE_IPHONE_5, 1},
        {1136, 640, MobileDeviceInfo::SIZE_TYPE_IPHONE_5, 1},
        {640, 960, MobileDeviceInfo::SIZE_TYPE_IPHONE_RETINA, 1},
        {320, 480, MobileDeviceInfo::SIZE_TYPE_IPHONE_STANDARD, 1},
        {320, 1136, MobileDeviceInfo::SIZE_TYPE_IPHONE_STANDARD, 1},
        {321, 961, MobileDeviceInfo::SIZE_TYPE_IPHONE_5, 1},
        {641, 900, MobileDeviceInfo::SIZE_TYPE_IPAD, 1},
        {768, 1024, MobileDeviceInfo::SIZE_TYPE_IPAD, 1},
        {769, 1024, MobileDeviceInfo::SIZE_TYPE_IPAD, 2},
        {0, 0, MobileDeviceInfo::SIZE_TYPE_IPHONE_STANDARD, 1},
    };
    for (const auto& c : cases) {
        kit::System::setScreenResolution(kit::System::Resolution{c.width, c.height});
        const auto info = MobileDeviceInfo::generate();
        EXPECT_EQ(info.sizeType, c.sizeType) << c.width << " x " << c.height;
        EXPECT_EQ(info.scaleFactor, c.scaleFactor) << c.width << " x " << c.height;
        // Width is the longer side and height the shorter, whichever way round the screen was
        // reported.
        EXPECT_EQ(info.width, std::max(c.width, c.height));
        EXPECT_EQ(info.height, std::min(c.width, c.height));
        EXPECT_FALSE(info.lowGFX);
        EXPECT_FALSE(Constants::halfTheme);
    }
}

TEST_F(MobileDeviceInfoTest, aDebuggingBuildMeasuresTheStageInsteadOfTheScreen) {
    kit::System::setScreenResolution(kit::System::Resolution{1080, 1920});
    kit::System::setDebugBuild(true);
    Constants::stageWidth = 640;
    Constants::stageHeight = 960;
    const auto info = MobileDeviceInfo::generate();
    // The 640 × 960 stage gives the retina type; the 1080 × 1920 screen would have given the iPad
    // type.
    EXPECT_EQ(info.sizeType, MobileDeviceInfo::SIZE_TYPE_IPHONE_RETINA);
    EXPECT_EQ(info.width, 960);
}

// The text must begin with exactly "iPhone OS", so a second blank, a lower-case "iphone" or
// another system gives UNKNOWN even with a known hardware word. The whole number before the comma
// counts: iPhone10,3 is a 5PLUS, not a first model. For iPhone1 the number after the comma decides
// between 1G and 3G.
TEST_F(MobileDeviceInfoTest, namesAppleModelsFromTheHardwareWord) {
    struct Case {
        const char* os;
        const char* device;
    };
    const Case cases[] = {
        {"iPhone OS 6.1 iPhone3,1", MobileDeviceInfo::IPHONE_4},
        {"iPhone OS 5.0 iPhone2,1", MobileDeviceInfo::IPHONE_3GS},
        {"iPhone OS 4.2 iPhone1,2", MobileDeviceInfo::IPHONE_3G},
        {"iPhone OS 3.1 iPhone1,1", MobileDeviceInfo::IPHONE_1G},
        {"iPhone OS 7.0 iPhone5,1", MobileDeviceInfo::IPHONE_5PLUS},
        {"iPhone OS 11.0 iPhone10,3", MobileDeviceInfo::IPHONE_5PLUS},
        {"iPhone OS 7.0 iPad2,5", MobileDeviceInfo::IPAD_2},
        {"iPhone OS 12.0 iPad11,1", MobileDeviceInfo::IPAD_4PLUS},
        {"iPhone OS 6.0 iPod4,1", MobileDeviceInfo::TOUCH_4G},
        {"iPhone OS 7.0 iPod5,1", MobileDeviceInfo::TOUCH_5PLUS},
        {"iPhone OS 7.0 AppleTV3,1", MobileDeviceInfo::UNKNOWN},
        {"iPhone OS 7.0", MobileDeviceInfo::UNKNOWN},
        {"iPhone  OS 7.0 iPhone3,1", MobileDeviceInfo::UNKNOWN},
        {"iphone OS 7.0 iPhone3,1", MobileDeviceInfo::UNKNOWN},
        {"Android", MobileDeviceInfo::UNKNOWN},
        {"Linux 6.1 iPhone3,1", MobileDeviceInfo::UNKNOWN},
        {"", MobileDeviceInfo::UNKNOWN},
    };
    for (const auto& c : cases) {
        kit::System::setOs(c.os);
        EXPECT_EQ(MobileDeviceInfo::getDevice(), c.device) << c.os;
    }
}

// There are two steps down. iPhone3 and iPod4 models ask only for the half-size theme, while the
// older ones listed also set lowGFX. In this table lowGFX never comes without halfTheme.
TEST_F(MobileDeviceInfoTest, oldAppleModelsAskForLighterGraphics) {
    struct Case {
        const char* os;
        bool lowGFX;
        bool halfTheme;
    };
    const Case cases[] = {
        {"iPhone OS 6.1 iPhone3,1", false, true}, {"iPhone OS 6.0 iPod4,1", false, true},
        {"iPhone OS 5.0 iPhone2,1", true, true},  {"iPhone OS 4.2 iPhone1,2", true, true},
        {"iPhone OS 5.1 iPad1,1", true, true},    {"iPhone OS 4.2 iPod3,1", true, true},
        {"iPhone OS 7.0 iPhone4,1", false, false}, {"iPhone OS 7.0 iPad3,4", false, false},
        {"Android", false, false},
    };
    kit::System::setScreenResolution(kit::System::Resolution{640, 960});
    for (const auto& c : cases) {
        // Cleared before each row, so that a true left by an earlier model cannot pass for the
        // result of this one.
        Constants::halfTheme = false;
        kit::System::setOs(c.os);
        EXPECT_EQ(MobileDeviceInfo::generate().lowGFX, c.lowGFX) << c.os;
        EXPECT_EQ(Constants::halfTheme, c.halfTheme) << c.os;
    }
}

}  // namespace
