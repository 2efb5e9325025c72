#pragma once

#include <memory>

#include "kit/app/Application.h"

namespace kit::test {

// A 90 × 160 window over SDL's offscreen driver; the stage keeps its 640 × 1136 units.
inline std::unique_ptr<Application> makeSmallWindow() {
    Application::Settings settings;
    settings.windowWidth = 90;
    settings.windowHeight = 160;
    return std::make_unique<Application>(settings);
}

}  // namespace kit::test
