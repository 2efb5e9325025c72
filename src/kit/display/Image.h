#pragma once

#include <memory>

#include "kit/display/Quad.h"
#include "kit/render/Texture.h"

namespace kit {

// A textured quad. The texture is shared; the image holds it strongly while it shows it.
//
// Corner positions and texture coordinates may be rewritten before each draw (setVertexPosition,
// setTexCoords); readjustSize() restores the texture's own rectangle. Texture coordinates run from 0 to 1 over
// the texture's region.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Keeps the current corners; call readjustSize() when the new texture has another size.
    void setTexture(std::shared_ptr<Texture> texture);
    // Resets corners and texture coordinates to the texture's rectangle (inside its frame, if any).
    void readjustSize();
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing) {
        if (smoothing != _smoothing) Redraw::mark();
        _smoothing = smoothing;
    }
    Point texCoords(int index) const;
    void setTexCoords(int index, double u, double v);

    void render(Painter& painter, double parentAlpha) override;
    // With the texture's own corners, a trimmed texture measures its whole frame.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
    bool hasTextureCorners() const;

    std::shared_ptr<Texture> _texture;
    bool _smoothing = true;
};

}  // namespace kit
