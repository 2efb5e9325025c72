/*
 * Keeps four coloured corners, draws them without a texture and measures them in another object's
 * space. The setters compare before they write, so that setting an equal value need not cost a
 * frame.
 */
#include "kit/display/Quad.h"

#include <algorithm>

#include "kit/render/Painter.h"

namespace kit {

Quad::Quad(double width, double height, std::uint32_t colour) {
    setSize(width, height);
    // setSize() writes positions only, so the texture corners are set here; vertex 0 keeps its
    // zero defaults.
    _vertices[1].u = 1;
    _vertices[2].v = 1;
    _vertices[3].u = 1;
    _vertices[3].v = 1;
    setColour(colour);
}

void Quad::setColour(std::uint32_t colour) {
    for (Vertex& vertex : _vertices) {
        // The top byte is dropped before comparing as well as storing: 0xFF112233 equals a stored
        // 0x112233 and marks nothing.
        if (vertex.colour != (colour & 0xFFFFFF)) Redraw::mark();
        vertex.colour = colour & 0xFFFFFF;
    }
}

void Quad::setVertexPosition(int index, double x, double y) {
    // An index out of range is clamped: -1 moves vertex 0, and 7 moves vertex 3.
    Vertex& vertex = _vertices[clampIndex(index)];
    if (vertex.x != x || vertex.y != y) Redraw::mark();
    vertex.x = x;
    vertex.y = y;
}

bool Quad::isTinted() const {
    return std::any_of(_vertices.begin(), _vertices.end(),
                       [](const Vertex& v) { return v.colour != 0xFFFFFF || v.alpha != 1; });
}

void Quad::setSize(double width, double height) {
    if (_vertices[3].x != width || _vertices[3].y != height || _vertices[0].x != 0 || _vertices[0].y != 0) {
        Redraw::mark();
    }
    _vertices[0].x = 0;
    _vertices[0].y = 0;
    _vertices[1].x = width;
    _vertices[1].y = 0;
    _vertices[2].x = 0;
    _vertices[2].y = height;
    _vertices[3].x = width;
    _vertices[3].y = height;
}

void Quad::render(Painter& painter, double parentAlpha) { painter.batchQuad(*this, parentAlpha * alpha(), nullptr, true); }

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    const Matrix matrix = getTransformationMatrix(targetSpace);
    Point first = matrix.transformPoint(_vertices[0].x, _vertices[0].y);
    double minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const Vertex& vertex : _vertices) {
        // Corners are transformed before they are measured, so a 10 by 20 quad turned a quarter
        // measures 20 by 10.
        const Point p = matrix.transformPoint(vertex.x, vertex.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace kit
