#include "game/scenes/Root.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/data/Constants.h"
#include "game/embedded/EmbeddedFonts.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/TextFonts.h"

namespace pelk {

namespace {

constexpr const char* UI_FONT_NAME = "Comfortaa";
constexpr double CANVAS_MIN_SIDE = 1024;

std::vector<std::uint8_t> fontBytes(std::string_view name) {
    const auto bytes = embeddedFonts::file(name);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

void Root::registerFonts() {
    auto& fonts = kit::TextFonts::instance();
    if (!fonts.isRegistered(UI_FONT_NAME)) fonts.registerTrueTypeBytes(UI_FONT_NAME, fontBytes("Comfortaa-Bold.ttf"));
    if (!fonts.isRegistered(HEAVY_FONT)) fonts.registerTrueTypeBytes(HEAVY_FONT, fontBytes("Lato-Black.ttf"));
    uiFont = UI_FONT_NAME;
}

const std::shared_ptr<kit::RenderTexture>& Root::makeRenderCanvas() {
    if (!renderCanvas) {
        const double side = std::max<double>(CANVAS_MIN_SIDE, Constants::layoutWidth);
        renderCanvas = kit::RenderTexture::create(side, side, true, 1);
    }
    return renderCanvas;
}

}  // namespace pelk
