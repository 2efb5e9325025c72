#include "kit/sys/System.h"

#include <SDL.h>

namespace kit {

namespace {

struct Overrides {
    std::optional<System::Resolution> resolution;
    std::optional<std::string> os;
    std::optional<bool> isDebugBuild;
};

Overrides& overrides() {
    static Overrides values;
    return values;
}

System::Resolution desktopResolution() {
    // Asked before the application has opened video too (start-up measures the screen first), so video is
    // brought up just for the question when it is not up yet.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_DisplayMode mode{};
    System::Resolution resolution;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) resolution = {mode.w, mode.h};
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return resolution;
}

}  // namespace

System::Resolution System::screenResolution() {
    if (overrides().resolution) return *overrides().resolution;
    return desktopResolution();
}

std::string System::os() {
    if (overrides().os) return *overrides().os;
    return SDL_GetPlatform();
}

bool System::isDebugBuild() {
    if (overrides().isDebugBuild) return *overrides().isDebugBuild;
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void System::setScreenResolution(std::optional<Resolution> resolution) { overrides().resolution = resolution; }

void System::setOs(std::optional<std::string> os) { overrides().os = std::move(os); }

void System::setDebugBuild(std::optional<bool> isDebug) { overrides().isDebugBuild = isDebug; }

}  // namespace kit
