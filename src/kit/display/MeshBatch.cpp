/*
 * Collects copies of quads, already transformed, so that one painter call can draw them all. Both
 * public add methods end in add(), which checks the texture, then bakes position, texture
 * coordinates and alpha into the stored corners. Later changes to a source quad therefore do not
 * reach the batch; it must be reset and filled again.
 */
#include "kit/display/MeshBatch.h"

#include <algorithm>

#include "kit/display/Image.h"
#include "kit/render/Painter.h"
#include "kit/util/Log.h"

namespace kit {

bool MeshBatch::addQuad(const Quad& quad, double alpha, const Matrix* matrix) { return add(quad, nullptr, alpha, matrix); }

bool MeshBatch::addImage(const Image& image, double alpha, const Matrix* matrix) {
    if (!image.texture()) return add(image, nullptr, alpha, matrix);
    return add(image, image.texture(), alpha, matrix);
}

bool MeshBatch::add(const Quad& quad, const std::shared_ptr<Texture>& texture, double alpha, const Matrix* matrix) {
    const GlTexture* base = texture ? texture->base().get() : nullptr;
    const GlTexture* ownBase = _texture ? _texture->base().get() : nullptr;
    // The GL textures are compared, not the Texture objects, so two regions of one atlas mix. An
    // untextured quad counts as null and joins only untextured ones; an empty batch takes either.
    if (!_quads.empty() && base != ownBase) {
        Log::line("[MeshBatch] a quad of another texture was refused");
        return false;
    }
    if (_quads.empty()) _texture = texture;
    const Matrix& m = matrix ? *matrix : quad.transformationMatrix();
    Corners corners = quad.vertices();
    for (Quad::Vertex& v : corners) {
        const Point p = m.transformPoint(v.x, v.y);
        v.x = p.x;
        v.y = p.y;
        if (texture) {
            // One texture serves the whole batch, so coordinates relative to a region must become
            // coordinates of the root.
            const Point uv = texture->rootTexCoords(v.u, v.v);
            v.u = uv.x;
            v.v = uv.y;
        }
        // Vertex alpha 0.5, argument 0.5 and quad alpha 0.8 store 0.2; the batch's own alpha
        // follows in render().
        v.alpha *= alpha * quad.alpha();
    }
    _quads.push_back(corners);
    Redraw::mark();
    return true;
}

void MeshBatch::reset() {
    if (!_quads.empty()) Redraw::mark();
    _quads.clear();
    _texture.reset();
}

void MeshBatch::render(Painter& painter, double parentAlpha) {
    if (!_quads.empty()) painter.batchMesh(*this, parentAlpha * alpha());
}

Rectangle MeshBatch::getBounds(const DisplayObject* targetSpace) const {
    if (_quads.empty()) return DisplayObject::getBounds(targetSpace);
    const Matrix m = getTransformationMatrix(targetSpace);
    // Starting from a real corner, not zero, keeps the origin out of the bounds of a batch that
    // lies away from it.
    const Point first = m.transformPoint(_quads[0][0].x, _quads[0][0].y);
    double minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const Corners& corners : _quads) {
        for (const Quad::Vertex& v : corners) {
            const Point p = m.transformPoint(v.x, v.y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace kit
