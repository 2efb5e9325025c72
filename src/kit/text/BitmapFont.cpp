/*
 * Builds a font from bitmap-font XML and a texture holding its glyph images. The text overload
 * parses and passes the root on to the element overload, which reads the metrics, then the glyphs,
 * then the kerning. Lengths are divided by the texture's scale, so a size of 32 on a texture of
 * scale 2 becomes 16. A document of the wrong shape gives null, but a bad char is only logged and
 * left out.
 */
#include "kit/text/BitmapFont.h"

#include <cmath>
#include <limits>

#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"

namespace kit {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> texture, std::string_view xmlText) {
    const XmlDocument document = XmlDocument::parse(xmlText);
    if (!document.isValid()) {
        Log::line("[BitmapFont] not XML: " + document.error());
        return nullptr;
    }
    return fromXml(std::move(texture), document.root());
}

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> texture, const XmlElement& root) {
    if (!root || root.localName() != "font" || !root.firstChild("info") || !root.firstChild("chars")) {
        Log::line("[BitmapFont] no font element with info and chars");
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    font->_texture = texture;
    const double scale = texture ? texture->scale() : 1;
    const XmlElement info = root.firstChild("info");
    const XmlElement common = root.firstChild("common");
    font->_name = info.attributeText("face");
    // Bitmap-font files may give a negative size, so only its magnitude counts.
    font->_size = std::abs(finiteOr(info.attributeNumber("size"), 0)) / scale;
    font->_lineHeight = finiteOr(common.attributeNumber("lineHeight"), 0) / scale;
    font->_baseline = finiteOr(common.attributeNumber("base"), 0) / scale;
    // Size and line height stand in for each other, with 16 when neither is usable, so both end up
    // above zero. The order matters: the line height below relies on a size already settled.
    if (font->_size <= 0) font->_size = font->_lineHeight > 0 ? font->_lineHeight : 16;
    if (font->_lineHeight <= 0) font->_lineHeight = font->_size;

    for (const XmlElement& c : root.firstChild("chars").children("char")) {
        // NaN fails both range comparisons below, so a char without a usable id is skipped instead
        // of landing on key 0.
        const double id = c.attributeNumber("id", NAN);
        const Rectangle region{c.attributeNumber("x") / scale, c.attributeNumber("y") / scale,
                               c.attributeNumber("width") / scale, c.attributeNumber("height") / scale};
        // An id beyond the int range has no glyph key; turning it into one would be undefined.
        const bool isIdInRange = id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max();
        if (!isIdInRange || !std::isfinite(region.x) || !std::isfinite(region.y) ||
            !std::isfinite(region.width) || !std::isfinite(region.height) || region.width < 0 || region.height < 0) {
            Log::line("[BitmapFont] skipped a bad char in " + font->_name);
            continue;
        }
        Glyph glyph;
        // A char with no area, such as a space, gets no texture but keeps its offsets and advance.
        glyph.texture = region.width > 0 && region.height > 0 ? Texture::fromTexture(texture, region) : nullptr;
        glyph.xOffset = finiteOr(c.attributeNumber("xoffset"), 0) / scale;
        glyph.yOffset = finiteOr(c.attributeNumber("yoffset"), 0) / scale;
        glyph.xAdvance = finiteOr(c.attributeNumber("xadvance"), 0) / scale;
        // When an id occurs twice, the later char replaces the earlier one.
        font->_glyphs[static_cast<int>(id)] = std::move(glyph);
    }
    if (const XmlElement kernings = root.firstChild("kernings")) {
        for (const XmlElement& k : kernings.children("kerning")) {
            const int first = k.attributeInt("first");
            const int second = k.attributeInt("second");
            auto found = font->_glyphs.find(second);
            // Kerning is stored on the second glyph of the pair, keyed by the char before it: for
            // A then V, V's glyph holds the amount under A's id. The glyphs must be read by now,
            // since a pair whose second char is unknown is dropped.
            if (found != font->_glyphs.end()) found->second.kerning[first] = finiteOr(k.attributeNumber("amount"), 0) / scale;
        }
    }
    return font;
}

// The pointer refers into the font's own map, so it must not outlive the font; null means the font
// has no such char.
const BitmapFont::Glyph* BitmapFont::glyph(int charId) const {
    auto found = _glyphs.find(charId);
    return found == _glyphs.end() ? nullptr : &found->second;
}

}  // namespace kit
