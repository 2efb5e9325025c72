// Feeds any text to both atlas readers, the kit's and the start-up's texture-less one, and the image name to the
// asset-name reader as the asset and resource managers take it; nothing may crash, and every region an atlas keeps
// is a finite rectangle that it finds again by name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/utils/AssetName.h"
#include "game/view/OnlyAtlas.h"
#include "kit/render/TextureAtlas.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

bool isFinite(const kit::Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool isWhole(const std::optional<kit::Rectangle>& region, const std::optional<kit::Rectangle>& frame) {
    return region && isFinite(*region) && (!frame || isFinite(*frame));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kit::Log::setSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = kit::XmlDocument::parse(text);
    if (auto atlas = kit::TextureAtlas::fromXml(nullptr, doc.root())) {
        for (const auto& name : atlas->getNames()) {
            if (!isWhole(atlas->getRegion(name), atlas->getFrame(name))) __builtin_trap();
        }
        pelk::AssetName::fromPath(doc.root().attributeText("imagePath"));
    }
    const pelk::OnlyAtlas only(text, 2);
    for (const auto& name : only.getNames()) {
        if (!isWhole(only.getRegion(name), only.getFrame(name))) __builtin_trap();
    }
    return 0;
}
