#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/view/Screenshots.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/Quad.h"
#include "kit/render/Bitmap.h"
#include "kit/render/ImageMatch.h"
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

// References are kept at a quarter of the size, each pixel the mean of a 4 × 4 block: small files that still show
// any element that moved, went or changed its look.
inline constexpr int REFERENCE_STEP = 4;
// Pixels whose channels differ by more than 16 count as changed (text edges move by a step between GL drivers);
// half a percent of them may.
inline const kit::ImageMatch REFERENCE_MATCH(16, 0.005);

// Compares the picture, reduced, with its reference; PELK_UPDATE_GOLDEN=1 rewrites the reference after an intended
// change.
inline void expectLikeReference(const kit::Bitmap& picture, const std::filesystem::path& reference) {
    const kit::Bitmap small = kit::ImageMatch::reduce(picture, REFERENCE_STEP);
    if (std::getenv("PELK_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE(small.savePng(reference.string()));
    }
    const auto expected = kit::Bitmap::load(reference.string());
    ASSERT_TRUE(expected) << "no reference " << reference;
    const kit::ImageMatch::Result result = REFERENCE_MATCH.compare(small, *expected);
    EXPECT_TRUE(result.matches()) << reference.filename() << ": " << result.changed << " pixels changed, "
                                  << result.allowed << " allowed";
}

// The references of the view tests' pictures, by the pictures' names.
inline std::filesystem::path viewReference(const std::string& name) {
    return std::filesystem::path(PELK_FIXTURES_DIR) / "view" / "reference" / (name + ".png");
}

}  // namespace pelk::test
