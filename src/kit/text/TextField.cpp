/*
 * Lays text out in a box and shows it in one of two ways: a bitmap font becomes a batch of glyph
 * images, any other font is painted by SDL_ttf into a texture of the field's own. Setters mostly
 * just invalidate; redraw does the pending work when the field is rendered, measured or
 * hit-tested. It has two stages, layout and raster, so a change of screen scale can repaint
 * TrueType text from the kept lines without wrapping it again. Sizes and positions are in layout
 * units and are multiplied by a scale only for pixels.
 */
#include "kit/text/TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "kit/display/Image.h"
#include "kit/display/MeshBatch.h"
#include "kit/render/Bitmap.h"
#include "kit/render/Painter.h"
#include "kit/text/BitmapFont.h"
#include "kit/text/TextFonts.h"

namespace kit {

namespace {

// Pixels per layout unit, shared by every field. TrueType text is measured at this scale.
double textContentScale = 1;

// Code points of UTF-8 text; a malformed byte reads as itself, so nothing is lost silently.
std::vector<int> decodeUtf8(std::string_view text) {
    std::vector<int> codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 110 means two bytes, 1110 three, 11110 four.
        // Anything else is taken as a single byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is read as one byte, which keeps the loop
        // below inside the text.
        if (i + length > text.size()) length = 1;
        // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask
        // 0x1F, giving 3; shifting by six and adding 0x29 yields 0xE9, "é".
        int code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        codes.push_back(code);
        i += length;
    }
    return codes;
}

// Breaks the text into lines no wider than maxWidth at blanks (a word wider than that gets a line of its own);
// "\n" always breaks.
std::vector<std::string> wrapLines(const std::string& text, double maxWidth,
                                   const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The comparison includes the end, so empty text gives one empty line and "a\n" gives "a" and
    // an empty line. Both searches turn npos into the length for the same reason.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            const std::size_t blank = std::min(paragraph.find(' ', pos), paragraph.size());
            const std::string word = paragraph.substr(pos, blank - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The first word of a line is accepted unmeasured. Otherwise a word wider than
            // maxWidth could never be placed.
            if (!line.empty() && measure(candidate) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            pos = blank + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// With 40 units to spare, centring gives 20 and right or bottom 40; left, top and unknown names
// give 0. Text larger than its box makes the space negative, so it overhangs on the side it is not
// aligned to.
double alignOffset(const std::string& align, double space, bool isHorizontal) {
    if (align == (isHorizontal ? TextField::RIGHT : TextField::BOTTOM)) return space;
    if (align == TextField::CENTER) return space / 2;
    return 0;
}

}  // namespace

TextField::TextField(double width, double height, std::string_view text, std::string_view fontName, double fontSize,
                     std::uint32_t colour, bool bold)
    : _text(text), _fontName(fontName), _fontSize(fontSize), _colour(colour), _isBold(bold),
      _boxWidth(width), _boxHeight(height) {}

TextField::~TextField() = default;

// Zero, negative and NaN scales become 1. Fields are not visited here: each compares its layout
// scale with this one when it is next rendered.
void TextField::setContentScale(double scale) {
    const double contentScale = scale > 0 ? scale : 1;
    if (contentScale != textContentScale) Redraw::mark();
    textContentScale = contentScale;
}

double TextField::contentScale() { return textContentScale; }

void TextField::setText(std::string_view text) {
    if (_text != text) invalidate();
    _text = text;
}

void TextField::setFontName(std::string_view name) {
    if (_fontName != name) invalidate();
    _fontName = name;
}

void TextField::setFontSize(double size) {
    if (_fontSize != size) invalidate();
    _fontSize = size;
}

// The top byte is dropped before comparing. TrueType text is rastered in white, so tinting its
// image is enough; the batch took its colour as the glyphs were added and has to be rebuilt.
void TextField::setColour(std::uint32_t colour) {
    if ((colour & 0xFFFFFF) == _colour) return;
    _colour = colour & 0xFFFFFF;
    if (_image) _image->setColour(_colour);
    if (_batch) invalidate();
}

void TextField::setBold(bool bold) {
    if (_isBold != bold) invalidate();
    _isBold = bold;
}

void TextField::setHAlign(std::string_view align) {
    if (align == _hAlign) return;
    _hAlign = align;
    invalidate();
}

void TextField::setVAlign(std::string_view align) {
    if (align == _vAlign) return;
    _vAlign = align;
    invalidate();
}

void TextField::setAutoSize(std::string_view mode) {
    if (mode == _autoSize) return;
    _autoSize = mode;
    invalidate();
}

void TextField::setAutoScale(bool autoScale) {
    if (autoScale == _isAutoScaled) return;
    _isAutoScaled = autoScale;
    invalidate();
}

// When auto-size covers the width, the next layout overwrites this value with the text's own
// width.
void TextField::setWidth(double value) {
    if (value == _boxWidth) return;
    _boxWidth = value;
    invalidate();
}

void TextField::setHeight(double value) {
    if (value == _boxHeight) return;
    _boxHeight = value;
    invalidate();
}

// Pending changes are laid out first, so the answer matches the current text and settings. It is
// in the field's own coordinates.
Rectangle TextField::textBounds() {
    redraw();
    return _textBounds;
}

double TextField::renderedFontSize() {
    redraw();
    return _renderedFontSize;
}

void TextField::redraw() {
    if (_requiresRedraw) {
        _requiresRedraw = false;
        removeChildren();
        // This texture was made for this field alone, so it is released here. Glyph textures in
        // the batch belong to the font and are left alone.
        if (_image && _image->texture()) _image->texture()->dispose();
        _image.reset();
        _batch.reset();
        _hasTrueTypeText = false;
        if (auto font = TextFonts::instance().bitmapFont(_fontName)) {
            drawBitmapFont(*font);
        } else {
            layoutTrueType();
            // A new layout makes the old picture stale, so the raster stage below runs in the same
            // call.
            _requiresRaster = true;
        }
    }
    if (_requiresRaster) {
        _requiresRaster = false;
        rasteriseTrueType();
    }
}

// Has to run before the alignment offsets are computed: a box fitted to its text leaves no space
// to distribute.
void TextField::applyBox(double textWidth, double textHeight) {
    if (_autoSize == AUTO_SIZE_HORIZONTAL || _autoSize == AUTO_SIZE_BOTH) _boxWidth = textWidth;
    if (_autoSize == AUTO_SIZE_VERTICAL || _autoSize == AUTO_SIZE_BOTH) _boxHeight = textHeight;
}

void TextField::layoutTrueType() {
    TextFonts& fonts = TextFonts::instance();
    const double scale = textContentScale;
    _layoutScale = scale;
    // A box that grows sideways has no width to wrap at, so only "\n" breaks its lines.
    const bool isWrapping = _autoSize != AUTO_SIZE_HORIZONTAL && _autoSize != AUTO_SIZE_BOTH;
    double size = std::max(1.0, _fontSize);
    TTF_Font* font = nullptr;
    double textWidth = 0, textHeight = 0;
    for (;;) {
        font = fonts.trueTypeFont(_fontName, std::max(1, static_cast<int>(std::lround(size * scale))), _isBold);
        if (!font) break;
        auto measure = [font, scale](const std::string& line) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, line.c_str(), &w, &h);
            return w / scale;
        };
        _lines = wrapLines(_text, isWrapping ? _boxWidth : INFINITY, measure);
        _lineHeight = TTF_FontLineSkip(font) / scale;
        textWidth = 0;
        for (const auto& line : _lines) textWidth = std::max(textWidth, measure(line));
        textHeight = _lineHeight * static_cast<double>(_lines.size());
        const bool isTooBig = textWidth > _boxWidth || textHeight > _boxHeight;
        // Auto-scaling retries one unit smaller, wrapping anew each time because a smaller size
        // may need fewer lines. It stops at the first size that fits, or at 1.
        if (!_isAutoScaled || !isTooBig || size <= 1) break;
        size -= 1;
    }
    _renderedFontSize = size;
    applyBox(textWidth, textHeight);
    _textBounds = {alignOffset(_hAlign, _boxWidth - textWidth, true), alignOffset(_vAlign, _boxHeight - textHeight, false),
                   textWidth, textHeight};
    // Guards the raster stage: without a font _lines may belong to an earlier layout, and a box
    // without area would make the scale limit there divide by zero.
    _hasTrueTypeText = font && !_text.empty() && _boxWidth > 0 && _boxHeight > 0;
}

void TextField::rasteriseTrueType() {
    if (_image) {
        removeChild(_image.get());
        if (_image->texture()) _image->texture()->dispose();
        _image.reset();
    }
    if (!_hasTrueTypeText) return;
    double scale = _wantedRasterScale > 0 ? _wantedRasterScale : _layoutScale;
    // Keeps the texture's longer side near MAX_RASTER_PIXELS: a box of 200 by 50 gets at most
    // MAX_RASTER_PIXELS / 200.
    scale = std::min(scale, MAX_RASTER_PIXELS / std::max(_boxWidth, _boxHeight));
    TTF_Font* font = TextFonts::instance().trueTypeFont(
        _fontName, std::max(1, static_cast<int>(std::lround(_renderedFontSize * scale))), _isBold);
    if (!font) return;

    // Rounded up so that a fractional last pixel of the box is not cut off.
    const int pixelWidth = std::max(1, static_cast<int>(std::ceil(_boxWidth * scale)));
    const int pixelHeight = std::max(1, static_cast<int>(std::ceil(_boxHeight * scale)));
    Bitmap bitmap(pixelWidth, pixelHeight);
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        // An empty line paints nothing but keeps its index, so the lines after it stay in their
        // rows.
        if (_lines[i].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, _lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        // On little-endian machines this format lies in memory as R, G, B, A, so the alpha is
        // every fourth byte.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) continue;
        // Measured again in raster pixels, because a font opened at another size need not scale
        // its widths exactly.
        int lineWidth = 0, unused = 0;
        TTF_SizeUTF8(font, _lines[i].c_str(), &lineWidth, &unused);
        const int left = static_cast<int>(std::lround(alignOffset(_hAlign, pixelWidth - lineWidth, true)));
        const int top = static_cast<int>(std::lround((_textBounds.y + static_cast<double>(i) * _lineHeight) * scale));
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const std::uint8_t alpha = row[x * 4 + 3];
                if (alpha == 0) continue;
                // The stronger alpha wins, so where the glyphs of neighbouring lines overlap, the
                // later line does not erase the earlier.
                const std::uint32_t existing = bitmap.pixelAt(left + x, top + y) >> 24;
                bitmap.setPixel(left + x, top + y, (std::uint32_t(std::max<std::uint32_t>(alpha, existing)) << 24) | 0xFFFFFF);
            }
        }
        SDL_FreeSurface(rgba);
    }
    _rasterScale = scale;
    _image = std::make_shared<Image>(Texture::fromBitmap(bitmap, scale));
    _image->setColour(_colour);
    _image->setTouchable(false);
    addChild(_image);
}

void TextField::drawBitmapFont(const BitmapFont& font) {
    const bool isWrapping = _autoSize != AUTO_SIZE_HORIZONTAL && _autoSize != AUTO_SIZE_BOTH;
    double size = std::max(1.0, _fontSize);
    std::vector<std::string> lines;
    double textWidth = 0, textHeight = 0, scale = 1;
    // Has to advance exactly as the drawing loop below does, or aligned lines would be off.
    // Kerning is looked up by the preceding code, and -1 stands for the start of a line. A code
    // without a glyph adds no width but still counts as the preceding one.
    auto measureAt = [&font](const std::string& line, double glyphScale) {
        double width = 0;
        int previous = -1;
        for (int code : decodeUtf8(line)) {
            if (const BitmapFont::Glyph* glyph = font.glyph(code)) {
                auto kern = glyph->kerning.find(previous);
                width += (glyph->xAdvance + (kern != glyph->kerning.end() ? kern->second : 0)) * glyphScale;
            }
            previous = code;
        }
        return width;
    };
    for (;;) {
        // Glyph metrics are in the font's drawn size: size 16 from a font drawn at 32 gives 0.5.
        scale = size / font.size();
        lines = wrapLines(_text, isWrapping ? _boxWidth : INFINITY, [&](const std::string& l) { return measureAt(l, scale); });
        textWidth = 0;
        for (const auto& line : lines) textWidth = std::max(textWidth, measureAt(line, scale));
        textHeight = font.lineHeight() * scale * static_cast<double>(lines.size());
        const bool isTooBig = textWidth > _boxWidth || textHeight > _boxHeight;
        if (!_isAutoScaled || !isTooBig || size <= 1) break;
        size -= 1;
    }
    _renderedFontSize = size;
    applyBox(textWidth, textHeight);
    _textBounds = {alignOffset(_hAlign, _boxWidth - textWidth, true), alignOffset(_vAlign, _boxHeight - textHeight, false),
                   textWidth, textHeight};

    _batch = std::make_shared<MeshBatch>();
    _batch->setTouchable(false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is aligned by its own width, whereas _textBounds.x belongs to the widest line.
        double x = alignOffset(_hAlign, _boxWidth - measureAt(lines[i], scale), true);
        const double y = _textBounds.y + static_cast<double>(i) * font.lineHeight() * scale;
        int previous = -1;
        for (int code : decodeUtf8(lines[i])) {
            const BitmapFont::Glyph* glyph = font.glyph(code);
            if (!glyph) {
                previous = code;
                continue;
            }
            auto kern = glyph->kerning.find(previous);
            if (kern != glyph->kerning.end()) x += kern->second * scale;
            // A glyph without a texture draws nothing but still moves the pen on.
            if (glyph->texture) {
                Image image(glyph->texture);
                image.setColour(_colour);
                // Scales the glyph and moves it to the pen position; the glyph's offsets are in
                // font units and need the same scale.
                const Matrix placement{scale, 0, 0, scale, x + glyph->xOffset * scale, y + glyph->yOffset * scale};
                _batch->addImage(image, 1, &placement);
            }
            x += glyph->xAdvance * scale;
            previous = code;
        }
    }
    addChild(_batch);
}

double TextField::screenScale(const Painter& painter) {
    // Each hypot is the drawn length of one unit along an axis, so rotation does not change it. A
    // field stretched to 2 across and 1 down on a target of scale 1 gives 2.
    const Matrix& m = painter.state().modelView;
    // The larger axis, so that a field squeezed one way stays sharp along the other.
    const double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)) * painter.targetScale();
    // A field collapsed to nothing or with a broken matrix has no usable scale, so the content
    // scale stands in.
    return std::isfinite(scale) && scale > 0 ? scale : textContentScale;
}

void TextField::render(Painter& painter, double parentAlpha) {
    // A new content scale may wrap the text otherwise: it is laid out again.
    if (_hasTrueTypeText && _layoutScale != textContentScale) invalidate();
    _wantedRasterScale = screenScale(painter);
    // Compares by ratio: text rastered at 2 and now wanted at 2.2 is off by 0.1. Changes within
    // the tolerance reuse the texture, which spares a repaint at every step of a zoom.
    if (_image && std::abs(_wantedRasterScale / _rasterScale - 1) > RASTER_SCALE_TOLERANCE) _requiresRaster = true;
    // Has to come after the scale is chosen and before the base class draws the children, since it
    // may replace them.
    redraw();
    DisplayObjectContainer::render(painter, parentAlpha);
}

// The layout is brought up to date even through a const call, because auto-sizing may still change
// the box. The bounds are those of the box, not of the text.
Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    const_cast<TextField*>(this)->redraw();
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, _boxWidth, _boxHeight});
}

// The whole box takes the touch, blank parts included, and the field itself is answered, never its
// image or batch.
DisplayObject* TextField::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    redraw();
    return Rectangle{0, 0, _boxWidth, _boxHeight}.contains(localPoint) ? this : nullptr;
}

// Releases the field's own raster texture before the base class disposes the rest.
void TextField::dispose() {
    if (_image && _image->texture()) _image->texture()->dispose();
    DisplayObjectContainer::dispose();
}

}  // namespace kit
