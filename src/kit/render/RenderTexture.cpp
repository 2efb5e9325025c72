/*
 * Draws display objects into a texture by making it the current painter's target for one pass. A
 * lone draw() opens a pass of its own through drawBundled(); within a bundle, _isDrawing sends it
 * straight to drawObject(), so the draws share one target and one clearing. Drawing, and clearing
 * through a painter, need the texture to be owned by a shared_ptr, since it is handed over with
 * shared_from_this().
 */
#include "kit/render/RenderTexture.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "kit/display/DisplayObject.h"
#include "kit/render/FragmentFilter.h"
#include "kit/render/GlContext.h"
#include "kit/render/Painter.h"
#include "kit/util/Log.h"

namespace kit {

RenderTexture::RenderTexture(std::shared_ptr<GlTexture> base, double scale, bool isPersistent)
    : Texture(std::move(base), scale), _isPersistent(isPersistent) {}

std::shared_ptr<RenderTexture> RenderTexture::create(double width, double height, bool isPersistent, double scale) {
    if (scale <= 0) scale = 1;
    // Rounded up to whole pixels, at least one: 10.5 points at scale 1.5 make 15.75, so 16 pixels,
    // and the texture then measures 16 / 1.5, about 10.67 points.
    const int pixelWidth = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int pixelHeight = std::max(1, static_cast<int>(std::ceil(height * scale)));
    auto base = std::make_shared<GlTexture>(pixelWidth, pixelHeight, nullptr);
    auto texture = std::shared_ptr<RenderTexture>(new RenderTexture(std::move(base), scale, isPersistent));
    // Has to come after the shared_ptr is made, because clear() may call shared_from_this().
    texture->clear();
    return texture;
}

void RenderTexture::draw(DisplayObject& object, const Matrix* matrix, double alpha) {
    if (_isDrawing) {
        drawObject(object, matrix, alpha);
        return;
    }
    drawBundled([&] { drawObject(object, matrix, alpha); });
}

void RenderTexture::drawBundled(const std::function<void()>& drawing) {
    Painter* painter = Painter::current();
    if (!painter || isDisposed()) {
        Log::line("[RenderTexture] nothing to draw with");
        return;
    }
    if (_isDrawing) {
        drawing();
        return;
    }
    // Whatever shows this texture looks different now.
    Redraw::mark();
    // Quads batched so far belong to the previous target, so they go out before it changes.
    painter->finishBatch();
    painter->pushState();
    painter->setRenderTarget(shared_from_this());
    painter->setModelView({});
    // An object whose mode is AUTO gets this one, not the mode of whatever was being drawn
    // outside.
    painter->setBlendMode(BlendMode::NORMAL);
    // Once a pass: three draws in one bundle add up, while three separate ones leave just the
    // last.
    if (!_isPersistent) painter->clear();
    _isDrawing = true;
    drawing();
    _isDrawing = false;
    // Flushed before the pop because the painter holds a batch's target as a plain pointer, which
    // must not outlive the texture.
    painter->finishBatch();
    painter->popState();
}

void RenderTexture::drawObject(DisplayObject& object, const Matrix* matrix, double alpha) {
    Painter& painter = *Painter::current();
    painter.pushState();
    // Set, not prepended, so the transforms of the object's parents play no part.
    painter.setModelView(matrix ? *matrix : object.transformationMatrix());
    painter.setBlendMode(object.blendMode());
    if (const auto& filter = object.filter()) {
        filter->render(object, painter, alpha);
    } else {
        object.render(painter, alpha);
    }
    painter.popState();
}

void RenderTexture::clear(std::uint32_t colour, double alpha) {
    Redraw::mark();
    Painter* painter = Painter::current();
    if (painter) {
        painter->pushState();
        painter->setRenderTarget(shared_from_this());
        painter->clear(colour, alpha);
        painter->popState();
        return;
    }
    // Without a painter (a texture made before the first frame), clear through GL directly.
    if (!GlContext::isCurrent() || isDisposed()) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, base()->framebuffer());
    glDisable(GL_SCISSOR_TEST);
    const float a = static_cast<float>(alpha);
    // The colour is premultiplied like the rest of the texture: 0xFF8000 at alpha 0.5 clears to
    // about (0.5, 0.25, 0, 0.5).
    glClearColor(((colour >> 16) & 0xFF) / 255.0f * a, ((colour >> 8) & 0xFF) / 255.0f * a, (colour & 0xFF) / 255.0f * a,
                 a);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

Bitmap RenderTexture::readPixels() const {
    // Quads still waiting in the batch may be meant for this texture and would be absent from the
    // pixels.
    if (Painter* painter = Painter::current()) painter->finishBatch();
    if (isDisposed()) return {};
    const int width = base()->pixelWidth();
    const int height = base()->pixelHeight();
    Bitmap bitmap(width, height);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, base()->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return bitmap;
}

}  // namespace kit
