// Feeds any text to the fixed-layout reader and applies every item it accepts; nothing may crash, and no item may
// hand a display object a number that is not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/LayoutData.h"
#include "kit/display/Quad.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit::LogCapture quiet;
    quiet.clear();
    auto doc = kit::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    pelk::LayoutData layout;
    if (!layout.initWithXML(doc.root())) return 0;
    for (const auto& [name, item] : layout.items) {
        kit::Quad quad(10, 10);
        item->applyTo(quad);
        if (!std::isfinite(quad.x()) || !std::isfinite(quad.y()) || !std::isfinite(quad.rotation())) std::abort();
    }
    return 0;
}
