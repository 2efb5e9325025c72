#pragma once

#include <filesystem>
#include <string>

#include "kit/render/Bitmap.h"

namespace pelk::testing {

// Writes a picture for a person to look at under build/screenshots of the source tree (`name` may hold a
// subfolder); true when it was written.
inline bool saveScreenshot(const kit::Bitmap& pixels, const std::string& name) {
    const auto path = std::filesystem::path(PELK_SOURCE_DIR) / "build" / "screenshots" / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return pixels.savePng(path.string());
}

}  // namespace pelk::testing
