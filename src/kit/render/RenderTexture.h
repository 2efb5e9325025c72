#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/display/Matrix.h"
#include "kit/render/Bitmap.h"
#include "kit/render/Texture.h"

namespace kit {

class DisplayObject;

// A texture that display objects are drawn into, with y = 0 at its top row. A persistent one keeps what was
// drawn until it is cleared; any other is cleared before each draw. Shared like any texture; regions cut from
// it with Texture::fromTexture keep it alive. Draws go through the current painter.
class RenderTexture : public Texture {
public:
    static std::shared_ptr<RenderTexture> create(double width, double height, bool isPersistent = true, double scale = 1);

    // Draws the object with the matrix (by default its own transform) and alpha over what is there.
    void draw(DisplayObject& object, const Matrix* matrix = nullptr, double alpha = 1);
    // Runs the drawing, whose draw() calls share one pass (and so batch together).
    void drawBundled(const std::function<void()>& drawing);
    void clear(std::uint32_t colour = 0, double alpha = 0);
    bool isPersistent() const { return _isPersistent; }
    // The pixels as drawn (premultiplied colour), top row first.
    Bitmap readPixels() const;

private:
    RenderTexture(std::shared_ptr<GlTexture> base, double scale, bool isPersistent);
    void drawObject(DisplayObject& object, const Matrix* matrix, double alpha);

    bool _isPersistent;
    bool _isDrawing = false;
};

}  // namespace kit
