/*
 * Answers questions about the machine and the build, letting a value set by hand win over the real
 * one. Every getter looks in one shared Overrides record first and only then asks SDL, the build
 * flags or the environment. Clearing an override therefore brings the real answer back at the next
 * call.
 */
#include "kit/sys/System.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace kit {

namespace {

// An empty member means no override, which keeps a forced false or 0 × 0 distinct from nothing
// set.
struct Overrides {
    std::optional<System::Resolution> resolution;
    std::optional<std::string> os;
    std::optional<bool> isDebugBuild;
    std::optional<double> screenDpi;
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
    // Display 0 is the one asked. On failure the resolution stays 0 × 0, and video is still shut
    // down below if it was started here.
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

double System::screenDpi() { return configuredScreenDpi().value_or(DEFAULT_SCREEN_DPI); }

std::optional<double> System::configuredScreenDpi() {
    if (overrides().screenDpi) return overrides().screenDpi;
    if (const char* text = std::getenv("PELK_SCREEN_DPI")) {
        char* end = nullptr;
        const double dpi = std::strtod(text, &end);
        // The whole text must be a positive, finite number: "160" is taken, while "", "160dpi",
        // "-1" and "inf" count as not set. A value from setScreenDpi skips this check.
        if (end != text && *end == '\0' && dpi > 0 && std::isfinite(dpi)) return dpi;
    }
    return std::nullopt;
}

void System::setScreenResolution(std::optional<Resolution> resolution) { overrides().resolution = resolution; }

void System::setOs(std::optional<std::string> os) { overrides().os = std::move(os); }

void System::setDebugBuild(std::optional<bool> isDebug) { overrides().isDebugBuild = isDebug; }

void System::setScreenDpi(std::optional<double> dpi) { overrides().screenDpi = dpi; }

}  // namespace kit
