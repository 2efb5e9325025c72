#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/Texture.h"

namespace kit {

class XmlElement;

// A font of glyph images in one texture, read from the common bitmap-font XML form (<font> with <info face
// size>, <common lineHeight base>, <chars><char id x y width height xoffset yoffset xadvance/> and optional
// <kernings>). Registered with TextFonts under its face name; shared by the text fields that use it.
class BitmapFont {
public:
    struct Glyph {
        std::shared_ptr<Texture> texture;
        double xOffset = 0;
        double yOffset = 0;
        double xAdvance = 0;
        std::map<int, double> kerning;
    };

    // Null (and a logged line) for text that is no bitmap-font document.
    static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> texture, std::string_view xmlText);
    static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> texture, const XmlElement& root);

    const std::string& name() const { return _name; }
    // The size the glyphs were drawn at, in points.
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    double baseline() const { return _baseline; }
    const Glyph* glyph(int charId) const;
    const std::shared_ptr<Texture>& texture() const { return _texture; }

private:
    std::shared_ptr<Texture> _texture;
    std::string _name;
    double _size = 0;
    double _lineHeight = 0;
    double _baseline = 0;
    std::map<int, Glyph> _glyphs;
};

}  // namespace kit
