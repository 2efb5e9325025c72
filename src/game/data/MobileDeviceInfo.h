#pragma once

#include <array>
#include <string>

namespace pelk {

// The device's size class and screen, measured once at start-up and handed to the platform layer; also marks old
// Apple models that need lighter graphics.
class MobileDeviceInfo {
public:
    static constexpr int SIZE_TYPE_IPAD = 1;
    static constexpr int SIZE_TYPE_IPHONE_STANDARD = 2;
    static constexpr int SIZE_TYPE_IPHONE_RETINA = 3;
    static constexpr int SIZE_TYPE_IPHONE_5 = 4;
    // Never measured; the desktop branches of the screens test it.
    static constexpr int SIZE_TYPE_DESKTOP = 5;

    static constexpr const char* IPHONE_1G = "iPhone1,1";
    static constexpr const char* IPHONE_3G = "iPhone1";
    static constexpr const char* IPHONE_3GS = "iPhone2";
    static constexpr const char* IPHONE_4 = "iPhone3";
    static constexpr const char* IPHONE_4S = "iPhone4";
    static constexpr const char* IPHONE_5PLUS = "iPhone";
    static constexpr const char* IPAD_1 = "iPad1";
    static constexpr const char* IPAD_2 = "iPad2";
    static constexpr const char* IPAD_3 = "iPad3";
    static constexpr const char* IPAD_4PLUS = "iPad";
    static constexpr const char* TOUCH_1G = "iPod1,1";
    static constexpr const char* TOUCH_2G = "iPod2,1";
    static constexpr const char* TOUCH_3G = "iPod3,1";
    static constexpr const char* TOUCH_4G = "iPod4,1";
    static constexpr const char* TOUCH_5PLUS = "iPod";
    static constexpr const char* UNKNOWN = "unknown";

    // Searched in this order: the first that names the hardware wins, so the specific models come before families.
    static constexpr std::array<const char*, 15> IOS_DEVICES = {
        IPHONE_1G, IPHONE_3G, IPHONE_3GS, IPHONE_4,  IPHONE_4S, IPHONE_5PLUS, IPAD_1,     IPAD_2,
        IPAD_3,    IPAD_4PLUS, TOUCH_1G,  TOUCH_2G,  TOUCH_3G,  TOUCH_4G,     TOUCH_5PLUS};

    // Measures and classifies this device; on the old Apple models also sets halfTheme of Constants.
    static MobileDeviceInfo generate();
    // The Apple model named by the operating system's text, or UNKNOWN.
    static std::string getDevice();

    // The screen's long and short sides in pixels.
    int width = 0;
    int height = 0;
    int sizeType = 0;
    int scaleFactor = 1;
    bool lowGFX = false;
};

}  // namespace pelk
