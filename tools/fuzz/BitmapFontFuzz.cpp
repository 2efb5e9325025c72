// Feeds any text to the bitmap-font reader; nothing may crash, and a font it accepts has a size and a line height
// above 0 and only finite glyph placements.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/text/BitmapFont.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kit::Log::setSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = kit::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    auto font = kit::BitmapFont::fromXml(nullptr, doc.root());
    if (!font) return 0;
    if (!(font->size() > 0) || !(font->lineHeight() > 0) || !std::isfinite(font->size()) ||
        !std::isfinite(font->lineHeight()) || !std::isfinite(font->baseline())) {
        __builtin_trap();
    }
    for (const auto& c : doc.root().firstChild("chars").children("char")) {
        const auto* glyph = font->glyph(c.attributeInt("id"));
        if (!glyph) continue;
        if (!std::isfinite(glyph->xOffset) || !std::isfinite(glyph->yOffset) || !std::isfinite(glyph->xAdvance)) {
            __builtin_trap();
        }
        for (const auto& [first, amount] : glyph->kerning) {
            if (!std::isfinite(amount)) __builtin_trap();
        }
    }
    return 0;
}
