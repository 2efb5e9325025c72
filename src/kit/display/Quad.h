#pragma once

#include <array>
#include <cstdint>

#include "kit/display/DisplayObject.h"

namespace kit {

// A rectangle of four vertices, each with a position, a colour (0xRRGGBB) and an alpha. Images add a texture.
// Vertices are numbered top left (0), top right (1), bottom left (2), bottom right (3) and drawn as the
// triangles (0, 1, 2) and (1, 3, 2); setting vertex 3 onto vertex 2 leaves the single triangle (0, 1, 2).
class Quad : public DisplayObject {
public:
    struct Vertex {
        double x = 0;
        double y = 0;
        double u = 0;
        double v = 0;
        std::uint32_t colour = 0xFFFFFF;
        double alpha = 1;
        bool operator==(const Vertex& other) const = default;
    };

    Quad(double width, double height, std::uint32_t colour = 0xFFFFFF);

    // The colour of vertex 0; setting it colours every vertex.
    std::uint32_t colour() const { return _vertices[0].colour; }
    void setColour(std::uint32_t colour);
    std::uint32_t vertexColour(int index) const { return _vertices[clampIndex(index)].colour; }
    void setVertexColour(int index, std::uint32_t colour) {
        Redraw::mark();
        _vertices[clampIndex(index)].colour = colour;
    }
    double vertexAlpha(int index) const { return _vertices[clampIndex(index)].alpha; }
    void setVertexAlpha(int index, double alpha) {
        Redraw::mark();
        _vertices[clampIndex(index)].alpha = alpha;
    }
    Point vertexPosition(int index) const { return {_vertices[clampIndex(index)].x, _vertices[clampIndex(index)].y}; }
    void setVertexPosition(int index, double x, double y);
    const std::array<Vertex, 4>& vertices() const { return _vertices; }
    // True when some vertex is not opaque white, so the painter must multiply by vertex colours.
    bool isTinted() const;

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

protected:
    static int clampIndex(int index) { return index < 0 ? 0 : (index > 3 ? 3 : index); }
    // Whoever asks may change them: a redraw is marked.
    std::array<Vertex, 4>& mutableVertices() {
        Redraw::mark();
        return _vertices;
    }
    void setSize(double width, double height);

private:
    std::array<Vertex, 4> _vertices;
};

}  // namespace kit
