/*
 * Classifies the device by its screen size and, separately, by the Apple model found in the
 * operating system's text. The size gives the size type and scale factor; the model decides the
 * lighter graphics flag and the half theme. Because generate also writes to Constants, it has to
 * run before code that depends on halfTheme.
 */
#include "game/data/MobileDeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "game/data/Constants.h"
#include "kit/sys/System.h"

namespace pelk {

namespace {

// Two blanks in a row give an empty word between them, and an empty text gives one empty word, so
// the result is never empty.
std::vector<std::string> splitOnBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const auto blank = text.find(' ', start);
        // For the last word the count is far larger than what remains, and substr cuts it at the
        // end of the text.
        words.push_back(text.substr(start, blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// A model number must end where the entry ends: "iPhone1" names iPhone1,2 but not iPhone10,3. Family entries
// ("iPhone") match any model.
bool namesModel(std::string_view hardware, std::string_view entry) {
    if (entry.empty() || !std::isdigit(static_cast<unsigned char>(entry.back()))) {
        return hardware.find(entry) != std::string_view::npos;
    }
    // A rejected match does not end the search, since the entry may occur again further on with a
    // proper end.
    for (auto at = hardware.find(entry); at != std::string_view::npos; at = hardware.find(entry, at + 1)) {
        const auto end = at + entry.size();
        if (end == hardware.size() || !std::isdigit(static_cast<unsigned char>(hardware[end]))) return true;
    }
    return false;
}

}  // namespace

MobileDeviceInfo MobileDeviceInfo::generate() {
    auto [screenWidth, screenHeight] = kit::System::screenResolution();
    // A debugging build runs in a window sized like the device it stands for.
    if (kit::System::isDebugBuild()) {
        screenWidth = Constants::stageWidth;
        screenHeight = Constants::stageHeight;
    }

    MobileDeviceInfo info;
    // Taking the longer side as width makes the classes independent of how the device is held.
    info.width = std::max(screenWidth, screenHeight);
    info.height = std::min(screenWidth, screenHeight);
    // The short side picks the class: 960 × 640 is retina, 1136 × 640 is iPhone 5, and 2048 × 1536
    // is iPad with scale factor 2.
    if (info.height <= 320) {
        info.sizeType = SIZE_TYPE_IPHONE_STANDARD;
    } else if (info.height <= 640) {
        info.sizeType = info.width > 960 ? SIZE_TYPE_IPHONE_5 : SIZE_TYPE_IPHONE_RETINA;
    } else {
        info.sizeType = SIZE_TYPE_IPAD;
        if (info.height > 768) info.scaleFactor = 2;
    }

    const std::string device = getDevice();
    // getDevice returns one of the listed entries and not the raw hardware text, so whole-string
    // equality is enough: iPhone1,2 arrives here as "iPhone1".
    for (const char* old : {IPAD_1, TOUCH_1G, TOUCH_2G, TOUCH_3G, IPHONE_1G, IPHONE_3G, IPHONE_3GS}) {
        if (device == old) {
            info.lowGFX = true;
            Constants::halfTheme = true;
        }
    }
    // These two models get the half theme but keep lowGFX false.
    if (device == TOUCH_4G || device == IPHONE_4) Constants::halfTheme = true;
    return info;
}

std::string MobileDeviceInfo::getDevice() {
    const auto words = splitOnBlanks(kit::System::os());
    // The text is expected as "iPhone OS", a version and the hardware, as in "iPhone OS 9.1
    // iPhone8,1", which puts the hardware at index 3. The count is tested first so that the
    // indexing stays in range.
    if (words.size() < 4 || words[0] + " " + words[1] != "iPhone OS") return UNKNOWN;
    const std::string& hardware = words[3];
    for (const char* entry : IOS_DEVICES) {
        if (namesModel(hardware, entry)) return entry;
    }
    return UNKNOWN;
}

}  // namespace pelk
