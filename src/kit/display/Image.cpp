/*
 * Lays a quad's corners over its texture's region and hands the result to the painter. The corners
 * live in the Quad base and are changed through mutableVertices(), which marks a redraw.
 * getBounds() depends on what readjustSize() last wrote: it reports the whole frame only while
 * those corners are untouched.
 */
#include "kit/display/Image.h"

#include "kit/render/Painter.h"

namespace kit {

Image::Image(std::shared_ptr<Texture> texture) : Quad(1, 1), _texture(std::move(texture)) { readjustSize(); }

void Image::setTexture(std::shared_ptr<Texture> texture) {
    if (texture != _texture) Redraw::mark();
    _texture = std::move(texture);
}

void Image::readjustSize() {
    // Worked out on a copy, so that a size that stays asks for no redraw.
    std::array<Vertex, 4> v = vertices();
    const double width = _texture ? _texture->region().width : 0;
    const double height = _texture ? _texture->region().height : 0;
    // The region sits in its frame at minus the frame's origin: a region 20 wide with frame x -5
    // gets left corners at 5 and right ones at 25.
    const Point offset = _texture && _texture->frame() ? Point{_texture->frame()->x, _texture->frame()->y} : Point{};
    for (int i = 0; i < 4; ++i) {
        const double u = i % 2;
        const double w = i / 2;
        v[i].x = u * width - offset.x;
        v[i].y = w * height - offset.y;
        v[i].u = u;
        v[i].v = w;
    }
    if (v != vertices()) mutableVertices() = v;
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
    if (!_texture || !_texture->frame() || !hasTextureCorners()) return Quad::getBounds(targetSpace);
    const Rectangle& frame = *_texture->frame();
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, frame.width, frame.height});
}

// Dereferences texture and frame unchecked, so the caller must test both first, as getBounds()
// does.
bool Image::hasTextureCorners() const {
    const Rectangle& region = _texture->region();
    const Rectangle& frame = *_texture->frame();
    const auto& v = vertices();
    // Exact comparison works because readjustSize() derives the corners from these same values.
    return v[0].x == -frame.x && v[0].y == -frame.y && v[3].x == region.width - frame.x &&
           v[3].y == region.height - frame.y && v[1].x == v[3].x && v[1].y == v[0].y && v[2].x == v[0].x &&
           v[2].y == v[3].y;
}

}  // namespace kit
