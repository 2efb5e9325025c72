#pragma once

#include <array>
#include <memory>
#include <vector>

#include "kit/display/Quad.h"
#include "kit/render/Texture.h"

namespace kit {

class Image;

// Many quads of one GL texture (or none) drawn in a single call; the quads are copied in, already placed in
// the batch's space. Owned like any display object; it holds its texture strongly.
class MeshBatch : public DisplayObject {
public:
    using Corners = std::array<Quad::Vertex, 4>;

    MeshBatch() = default;

    // Adds a copy of the quad placed by the matrix (by default the quad's own transform), with its alpha
    // multiplied in. False when the batch already holds quads of another texture.
    bool addQuad(const Quad& quad, double alpha = 1, const Matrix* matrix = nullptr);
    // The image's texture must live in the same GL texture as the batch's (one atlas); else refused.
    bool addImage(const Image& image, double alpha = 1, const Matrix* matrix = nullptr);
    void reset();
    int numQuads() const { return static_cast<int>(_quads.size()); }
    const std::vector<Corners>& quads() const { return _quads; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing) {
        if (smoothing != _smoothing) Redraw::mark();
        _smoothing = smoothing;
    }

    void render(Painter& painter, double parentAlpha) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
    bool add(const Quad& quad, const std::shared_ptr<Texture>& texture, double alpha, const Matrix* matrix);

    std::vector<Corners> _quads;
    std::shared_ptr<Texture> _texture;
    bool _smoothing = true;
};

}  // namespace kit
