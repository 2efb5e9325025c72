#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/display/DisplayObjectContainer.h"

namespace kit {

class BitmapFont;
class Image;
class MeshBatch;

// Text in a box of width × height: TrueType (rendered into a texture and kept until something changes) or a
// bitmap font (a batch of glyph images). Owned like any display object.
//
// Setting width or height changes the box, not the scale. The box is the touch area and the bounds.
//
// TrueType text is laid out at the content scale, so wrapping and bounds do not follow the transform, and drawn
// into a texture of as many pixels as it covers on its target (its concatenated scale × the target's pixels per
// unit), shown at the inverse scale: it stays sharp however it is scaled. A change of that size by more than
// RASTER_SCALE_TOLERANCE draws it again, so a field whose scale is tweened is drawn again on most frames.
class TextField : public DisplayObjectContainer {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* TOP = "top";
    static constexpr const char* BOTTOM = "bottom";
    static constexpr const char* AUTO_SIZE_NONE = "none";
    static constexpr const char* AUTO_SIZE_HORIZONTAL = "horizontal";
    static constexpr const char* AUTO_SIZE_VERTICAL = "vertical";
    static constexpr const char* AUTO_SIZE_BOTH = "bothDirections";
    // Closer than 1 % to the size on screen, a text texture is sampled too nearly one to one to look soft.
    static constexpr double RASTER_SCALE_TOLERANCE = 0.01;
    // Pixels a side of the largest text texture: what every phone the game runs on loads; larger text is drawn
    // from a texture of this size and so a little soft.
    static constexpr int MAX_RASTER_PIXELS = 4096;

    TextField(double width, double height, std::string_view text = {}, std::string_view fontName = {},
              double fontSize = 12, std::uint32_t colour = 0, bool bold = false);
    ~TextField() override;

    // Pixels per point of the textures TrueType text is drawn into; the application sets it to the screen's.
    static void setContentScale(double scale);
    static double contentScale();

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string_view name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    std::uint32_t colour() const { return _colour; }
    void setColour(std::uint32_t colour);
    bool bold() const { return _isBold; }
    void setBold(bool bold);
    const std::string& hAlign() const { return _hAlign; }
    void setHAlign(std::string_view align);
    const std::string& vAlign() const { return _vAlign; }
    void setVAlign(std::string_view align);
    // "none", "horizontal", "vertical" or "bothDirections": the box grows or shrinks to the text.
    const std::string& autoSize() const { return _autoSize; }
    void setAutoSize(std::string_view mode);
    // Shrinks the font until the text fits the box.
    bool autoScale() const { return _isAutoScaled; }
    void setAutoScale(bool autoScale);

    // The box.
    void setWidth(double value) override;
    void setHeight(double value) override;
    // The area the text covers, in the field's space.
    Rectangle textBounds();
    // The font size the text was last drawn at (smaller than fontSize when auto-scaled).
    double renderedFontSize();
    // Draws the text now rather than at the next frame.
    void redraw();

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void dispose() override;

private:
    void invalidate() {
        _requiresRedraw = true;
        Redraw::mark();
    }
    void layoutTrueType();
    void rasteriseTrueType();
    // Pixels per field unit that the field covers where the painter draws it now.
    static double screenScale(const Painter& painter);
    void drawBitmapFont(const BitmapFont& font);
    void applyBox(double textWidth, double textHeight);

    std::string _text;
    std::string _fontName;
    double _fontSize;
    std::uint32_t _colour;
    bool _isBold;
    std::string _hAlign = CENTER;
    std::string _vAlign = CENTER;
    std::string _autoSize = AUTO_SIZE_NONE;
    bool _isAutoScaled = false;
    double _boxWidth;
    double _boxHeight;
    Rectangle _textBounds;
    double _renderedFontSize = 0;
    // The content scale of the layout, and the lines and line height it found.
    double _layoutScale = 1;
    std::vector<std::string> _lines;
    double _lineHeight = 0;
    bool _hasTrueTypeText = false;
    // Pixels per unit the texture was drawn at, and at which the next one will be (0: the content scale).
    double _rasterScale = 0;
    double _wantedRasterScale = 0;
    bool _requiresRedraw = true;
    bool _requiresRaster = false;
    std::shared_ptr<Image> _image;
    std::shared_ptr<MeshBatch> _batch;
};

}  // namespace kit
