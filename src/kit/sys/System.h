#pragma once

#include <optional>
#include <string>

namespace kit {

// What the runtime tells about the machine and the build. Static: the game reads it where it needs it; tests set
// each value and reset it with an empty value, which brings back what the machine reports.
class System {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
    };

    System() = delete;

    // The screen in pixels, as the desktop display mode reports it; 0 × 0 when no display can be asked.
    static Resolution screenResolution();
    // The operating system's name.
    static std::string os();
    // True in a build with assertions (no NDEBUG).
    static bool isDebugBuild();
    // The shell's DPI setting: set here, else PELK_SCREEN_DPI, else DEFAULT_SCREEN_DPI. Desktop monitors report
    // about 96, which would draw a phone's layout units far too large, so the machine is not asked.
    static double screenDpi();
    // The DPI set here or by PELK_SCREEN_DPI; none when neither gives one, so a shell can use its own default.
    static std::optional<double> configuredScreenDpi();
    static constexpr double DEFAULT_SCREEN_DPI = 326;

    static void setScreenResolution(std::optional<Resolution> resolution);
    static void setOs(std::optional<std::string> os);
    static void setDebugBuild(std::optional<bool> isDebug);
    static void setScreenDpi(std::optional<double> dpi);
};

}  // namespace kit
