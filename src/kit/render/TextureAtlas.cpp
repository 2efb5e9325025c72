/*
 * Turns atlas XML into named sub-textures of one shared texture and looks them up by name. Text is
 * parsed first, then its root element is read: pixel values are divided by the texture's scale,
 * checked, and passed to addRegion, which cuts the sub-texture at once. Lookups therefore return a
 * texture that already exists, and asking twice gives the same object. The entries sit in a map
 * ordered by name, on which the prefix searches build.
 */
#include "kit/render/TextureAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"

namespace kit {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
bool isLessIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture, std::string_view xmlText) {
    const XmlDocument document = XmlDocument::parse(xmlText);
    if (!document.isValid()) {
        Log::line("[TextureAtlas] not XML: " + document.error());
        return nullptr;
    }
    // The document is a local that lives until this call returns, so the root stays readable
    // throughout.
    return fromXml(std::move(texture), document.root());
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture, const XmlElement& root) {
    if (!root || root.localName() != "TextureAtlas") {
        Log::line("[TextureAtlas] no TextureAtlas element");
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    const double scale = atlas->_texture ? atlas->_texture->scale() : 1;
    for (const XmlElement& sub : root.children("SubTexture")) {
        const std::string name = sub.attributeText("name");
        // With a scale of 2, an x of 100 pixels becomes 50 points.
        const Rectangle region{sub.attributeNumber("x") / scale, sub.attributeNumber("y") / scale,
                               sub.attributeNumber("width") / scale, sub.attributeNumber("height") / scale};
        // NaN and infinity fail isfinite, and negative sizes are refused; a size of zero or a
        // negative position passes.
        const bool isBad = name.empty() || !std::isfinite(region.x) || !std::isfinite(region.y) ||
                           !std::isfinite(region.width) || !std::isfinite(region.height) || region.width < 0 ||
                           region.height < 0;
        if (isBad) {
            Log::line("[TextureAtlas] skipped a bad SubTexture '" + name + "'");
            continue;
        }
        std::optional<Rectangle> frame;
        const double frameWidth = sub.attributeNumber("frameWidth") / scale;
        const double frameHeight = sub.attributeNumber("frameHeight") / scale;
        // A frame needs both sizes finite and above zero, otherwise the region goes in without
        // one. An unusable frameX or frameY does not drop the frame but counts as 0.
        if (std::isfinite(frameWidth) && std::isfinite(frameHeight) && frameWidth > 0 && frameHeight > 0) {
            const double frameX = sub.attributeNumber("frameX") / scale;
            const double frameY = sub.attributeNumber("frameY") / scale;
            frame = Rectangle{std::isfinite(frameX) ? frameX : 0, std::isfinite(frameY) ? frameY : 0, frameWidth,
                              frameHeight};
        }
        atlas->addRegion(name, region, frame);
    }
    return atlas;
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto found = _entries.find(name);
    return found == _entries.end() ? nullptr : found->second.texture;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& name : getNames(prefix)) textures.push_back(getTexture(name));
    return textures;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _entries) {
        // An empty prefix matches each name, and a name shorter than the prefix does not match.
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    // Names equal but for case keep the map's byte order, so "Walk" stays before "walk", while "a"
    // now comes before "B".
    std::stable_sort(names.begin(), names.end(), isLessIgnoringCase);
    return names;
}

std::optional<Rectangle> TextureAtlas::getRegion(std::string_view name) const {
    auto found = _entries.find(name);
    if (found == _entries.end()) return std::nullopt;
    return found->second.region;
}

std::optional<Rectangle> TextureAtlas::getFrame(std::string_view name) const {
    auto found = _entries.find(name);
    // An empty result means either an unknown name or a region without a frame.
    if (found == _entries.end()) return std::nullopt;
    return found->second.frame;
}

void TextureAtlas::addRegion(std::string_view name, const Rectangle& region, std::optional<Rectangle> frame) {
    // Replacing an entry lets go of the atlas's reference to the old sub-texture; holders of it
    // keep theirs.
    _entries[std::string(name)] = Entry{region, frame, Texture::fromTexture(_texture, region, frame)};
}

void TextureAtlas::removeRegion(std::string_view name) {
    // The map's transparent comparison lets find take a string_view without building a string, and
    // the erase then goes by iterator.
    auto found = _entries.find(name);
    if (found != _entries.end()) _entries.erase(found);
}

void TextureAtlas::dispose() {
    if (_texture) _texture->dispose();
}

}  // namespace kit
