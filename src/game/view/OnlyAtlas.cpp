/*
 * Reads an atlas XML into two maps keyed by sub-texture name, one of regions and one of frames,
 * and answers lookups from them. Parsed entries go through addRegion, the same way in that callers
 * have, so a later entry replaces an earlier one of the same name. A name with a frame also has a
 * region, because the two are written and removed together.
 */
#include "game/view/OnlyAtlas.h"

#include <cmath>

#include "game/utils/NameOrder.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {

OnlyAtlas::OnlyAtlas(std::optional<std::string_view> atlasXml, double scale) {
    // A NaN scale fails the comparison too and becomes 1, so parse divides by a number above 0.
    if (atlasXml) parse(*atlasXml, scale > 0 ? scale : 1);
}

void OnlyAtlas::parse(std::string_view atlasXml, double scale) {
    const kit::XmlDocument document = kit::XmlDocument::parse(atlasXml);
    if (!document.isValid()) {
        kit::Log::line("[OnlyAtlas] not XML: " + document.error());
        return;
    }
    for (const kit::XmlElement& sub : document.root().children("SubTexture")) {
        const std::string name = sub.attributeText("name");
        // With a scale of 2, an x of 64 in the XML is stored as 32.
        const kit::Rectangle region{sub.attributeNumber("x") / scale, sub.attributeNumber("y") / scale,
                                    sub.attributeNumber("width") / scale, sub.attributeNumber("height") / scale};
        // An entry without a name or with a non-finite number is dropped alone; the loop goes on
        // with the others.
        if (name.empty() || !std::isfinite(region.x) || !std::isfinite(region.y) || !std::isfinite(region.width) ||
            !std::isfinite(region.height)) {
            kit::Log::line("[OnlyAtlas] skipped a bad SubTexture '" + name + "'");
            continue;
        }
        std::optional<kit::Rectangle> frame;
        const double frameWidth = sub.attributeNumber("frameWidth") / scale;
        const double frameHeight = sub.attributeNumber("frameHeight") / scale;
        // Both sizes must be above 0, otherwise the region is kept without a frame. A non-finite
        // offset counts as 0 and does not cost the entry its frame.
        if (frameWidth > 0 && frameHeight > 0 && std::isfinite(frameWidth) && std::isfinite(frameHeight)) {
            const double frameX = sub.attributeNumber("frameX") / scale;
            const double frameY = sub.attributeNumber("frameY") / scale;
            frame = kit::Rectangle{std::isfinite(frameX) ? frameX : 0, std::isfinite(frameY) ? frameY : 0, frameWidth,
                                   frameHeight};
        }
        addRegion(name, region, frame);
    }
}

std::optional<kit::Rectangle> OnlyAtlas::getRegion(const std::string& name) const {
    auto found = _regions.find(name);
    if (found == _regions.end()) return std::nullopt;
    return found->second;
}

std::optional<kit::Rectangle> OnlyAtlas::getFrame(const std::string& name) const {
    auto found = _frames.find(name);
    if (found == _frames.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string>& OnlyAtlas::getNames(std::vector<std::string>& result, std::string_view prefix) const {
    for (const auto& [name, region] : _regions) {
        // An empty prefix matches every name, and a name shorter than the prefix matches none.
        if (name.compare(0, prefix.size(), prefix) == 0) result.push_back(name);
    }
    sortIgnoringCase(result);
    return result;
}

std::vector<std::string> OnlyAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> names;
    return getNames(names, prefix);
}

void OnlyAtlas::addRegion(const std::string& name, const kit::Rectangle& region,
                          std::optional<kit::Rectangle> frame) {
    _regions[name] = region;
    if (frame) {
        _frames[name] = *frame;
    } else {
        // Without this, replacing a framed region by an unframed one would leave the old frame
        // under the name.
        _frames.erase(name);
    }
}

void OnlyAtlas::removeRegion(const std::string& name) {
    _regions.erase(name);
    _frames.erase(name);
}

}  // namespace pelk
