#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/view/Screenshots.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/Quad.h"
#include "kit/render/Bitmap.h"
#include "kit/render/RenderTexture.h"

namespace pelk::test {

// Pictures that test runs leave in the screenshot folder (build/screens unless chosen) for a person to look at.
inline std::filesystem::path screenshotPath(const std::string& name) {
    return pelk::testing::screenshotFolder() / (name + ".png");
}

// Draws the object over an opaque backdrop, so that the premultiplied pixels read back are the straight ones a
// PNG holds, and writes the picture.
inline kit::Bitmap saveScreenshot(kit::DisplayObject& scene, double width, double height, std::uint32_t backdrop,
                                  const std::string& name) {
    auto target = kit::RenderTexture::create(width, height, true, 1);
    target->clear(backdrop, 1);
    target->draw(scene);
    kit::Bitmap pixels = target->readPixels();
    EXPECT_TRUE(pixels.savePng(screenshotPath(name).string())) << name;
    return pixels;
}

}  // namespace pelk::test
