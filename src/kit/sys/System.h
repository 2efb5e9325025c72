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

    static void setScreenResolution(std::optional<Resolution> resolution);
    static void setOs(std::optional<std::string> os);
    static void setDebugBuild(std::optional<bool> isDebug);
};

}  // namespace kit
