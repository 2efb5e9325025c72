#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/render/Bitmap.h"

namespace pelk::testing {

// The folder where test runs leave pictures for a person to look at: PELK_SCREENS_DIR when set, so that the
// screenshot script gathers one run's pictures apart from other runs, else `fallback` under build/ of the source
// tree. Made when missing.
inline std::filesystem::path screenshotFolder(const std::string& fallback = "screens") {
    const char* chosen = std::getenv("PELK_SCREENS_DIR");
    const auto folder = chosen && *chosen ? std::filesystem::path(chosen)
                                          : std::filesystem::path(PELK_SOURCE_DIR) / "build" / fallback;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

// Writes a picture for a person to look at in the screenshot folder (build/screenshots unless chosen; `name` may
// hold a subfolder); true when it was written.
inline bool saveScreenshot(const kit::Bitmap& pixels, const std::string& name) {
    const auto path = screenshotFolder("screenshots") / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return pixels.savePng(path.string());
}

}  // namespace pelk::testing
