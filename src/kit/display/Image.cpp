/*
 * Draws a quad covered by a texture, and draws nothing without one. readjustSize() fits the
 * corners to the texture's region, shifted by its frame if it has one, and getBounds() reports the
 * whole frame for as long as the corners still match that layout.
 */
#include "kit/display/Image.h"

#include "kit/render/Painter.h"

namespace kit {

// The 1 by 1 size is only a placeholder that readjustSize() replaces at once, with 0 by 0 for a
// null texture.
Image::Image(std::shared_ptr<Texture> texture) : Quad(1, 1), _texture(std::move(texture)) { readjustSize(); }

// Corners and texture coordinates stay as they were; call readjustSize() to fit the new texture.
void Image::setTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

void Image::readjustSize() {
    auto& v = mutableVertices();
    const double width = _texture ? _texture->region().width : 0;
    const double height = _texture ? _texture->region().height : 0;
    setSize(width, height);
    // Must follow setSize(), which works from the region alone. A frame.x of -5 moves the corners
    // 5 to the right.
    if (_texture && _texture->frame()) {
        const Rectangle& frame = *_texture->frame();
        for (Vertex& vertex : v) {
            vertex.x -= frame.x;
            vertex.y -= frame.y;
        }
    }
    v[0].u = 0;
    v[0].v = 0;
    v[1].u = 1;
    v[1].v = 0;
    v[2].u = 0;
    v[2].v = 1;
    v[3].u = 1;
    v[3].v = 1;
}

Point Image::texCoords(int index) const {
    const Vertex& vertex = vertices()[clampIndex(index)];
    return {vertex.u, vertex.v};
}

void Image::setTexCoords(int index, double u, double v) {
    Vertex& vertex = mutableVertices()[clampIndex(index)];
    vertex.u = u;
    vertex.v = v;
}

void Image::render(Painter& painter, double parentAlpha) {
    // An image without a texture shows nothing rather than a white quad.
    if (!_texture) return;
    painter.batchQuad(*this, parentAlpha * alpha(), _texture.get(), _smoothing);
}

Rectangle Image::getBounds(const DisplayObject* targetSpace) const {
    // The order matters: hasTextureCorners() dereferences both texture and frame.
    if (!_texture || !_texture->frame() || !hasTextureCorners()) return Quad::getBounds(targetSpace);
    const Rectangle& frame = *_texture->frame();
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, frame.width, frame.height});
}

bool Image::hasTextureCorners() const {
    const Rectangle& region = _texture->region();
    const Rectangle& frame = *_texture->frame();
    const auto& v = vertices();
    // Compared exactly, so resizing the quad or moving a corner makes getBounds() fall back to the
    // real corners.
    return v[0].x == -frame.x && v[0].y == -frame.y && v[3].x == region.width - frame.x &&
           v[3].y == region.height - frame.y && v[1].x == v[3].x && v[1].y == v[0].y && v[2].x == v[0].x &&
           v[2].y == v[3].y;
}

}  // namespace kit
