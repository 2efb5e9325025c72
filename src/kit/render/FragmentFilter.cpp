/*
 * Draws an object through a custom shader in one of two ways. A textured image goes straight to
 * the painter with the program; anything else is drawn into a cached texture the size of its
 * rounded bounds, and a quad at the same place then shows that texture through the program. The
 * programs are built on the first render, and again on the first one after dispose().
 */
#include "kit/render/FragmentFilter.h"

#include <cmath>

#include "kit/display/DisplayObject.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/render/Painter.h"
#include "kit/render/Program.h"
#include "kit/render/Texture.h"

namespace kit {

FragmentFilter::FragmentFilter() : _quad(std::make_unique<Quad>(1, 1)) {}

FragmentFilter::~FragmentFilter() = default;

std::unique_ptr<Program> FragmentFilter::assembleProgram(const char* fragmentSource) {
    return std::make_unique<Program>(Program::standardVertexSource(), fragmentSource);
}

void FragmentFilter::setProgram(std::unique_ptr<Program> program) { _program = std::move(program); }

void FragmentFilter::dispose() {
    _program.reset();
    if (_cache) _cache->dispose();
    _cache.reset();
    _hasPrograms = false;
}

void FragmentFilter::render(DisplayObject& object, Painter& painter, double parentAlpha) {
    if (!_hasPrograms) {
        createPrograms();
        _hasPrograms = true;
    }
    if (!_program) return;
    if (auto* image = dynamic_cast<Image*>(&object); image && image->texture()) {
        const double alpha = parentAlpha * image->alpha();
        const Texture& texture = *image->texture();
        painter.drawWithProgram(*image, alpha, texture, image->smoothing(), *_program,
                                [this, &texture](Program& program) { activate(0, program, texture); });
        return;
    }
    painter.finishBatch();
    const Matrix modelView = painter.state().modelView;
    Rectangle bounds = modelView.transformBounds(object.getBounds(&object));
    // Whole target units, so that the copy lands on the same pixels as the object would.
    const double left = std::floor(bounds.x), top = std::floor(bounds.y);
    // Bounds from 10.3 to 30.7 become 10 to 31, a width of 21.
    bounds = {left, top, std::ceil(bounds.right()) - left, std::ceil(bounds.bottom()) - top};
    if (bounds.isEmpty()) return;
    const double scale = painter.targetScale();
    // The texture is kept between draws while size and scale stay the same, which is why it is
    // cleared before each use.
    if (!_cache || _cache->width() != bounds.width || _cache->height() != bounds.height || _cache->scale() != scale) {
        if (_cache) _cache->dispose();
        _cache = Texture::empty(bounds.width, bounds.height, scale);
    }

    painter.pushState();
    painter.setRenderTarget(_cache);
    painter.setBlendMode(BlendMode::NORMAL);
    painter.clear(0, 0);
    // Moves the top left corner of the bounds to the texture's origin.
    painter.setModelView(modelView.then(Matrix::translation(-bounds.x, -bounds.y)));
    // Not renderChild(), which would apply the object's matrix a second time and enter this filter
    // again.
    object.render(painter, parentAlpha);
    painter.finishBatch();
    painter.popState();

    painter.pushState();
    // The corners below are already in target units, so the object's matrix must not apply again.
    painter.setModelView({});
    for (int i = 0; i < 4; ++i) {
        const double u = (i % 2), v = (i / 2);
        _quad->setVertexPosition(i, bounds.x + u * bounds.width, bounds.y + v * bounds.height);
    }
    painter.drawWithProgram(*_quad, 1, *_cache, false, *_program,
                            [this](Program& program) { activate(0, program, *_cache); });
    painter.popState();
}

}  // namespace kit
