#include "kit/display/CachedSprite.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/display/Image.h"
#include "kit/display/MeshBatch.h"
#include "kit/display/Quad.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/TextField.h"

namespace kit {

namespace {

// FNV-1a over the bytes of each value: collisions between two frames of one sprite are not a practical concern.
class Hash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _value ^= bytes[i];
            _value *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& value) {
        add(&value, sizeof(value));
    }
    void add(std::string_view text) {
        add(text.size());
        add(text.data(), text.size());
    }
    void add(const std::string& text) { add(std::string_view(text)); }
    std::uint64_t value() const { return _value; }

private:
    std::uint64_t _value = 14695981039346656037ull;
};

void addVertices(Hash& hash, const std::array<Quad::Vertex, 4>& vertices) {
    for (const auto& vertex : vertices) {
        hash.add(vertex.x);
        hash.add(vertex.y);
        hash.add(vertex.u);
        hash.add(vertex.v);
        hash.add(vertex.colour);
        hash.add(vertex.alpha);
    }
}

void addObject(Hash& hash, const DisplayObject& object) {
    hash.add(&object);
    hash.add(object.visible());
    if (!object.visible()) return;
    const Matrix& m = object.transformationMatrix();
    for (double value : {m.a, m.b, m.c, m.d, m.tx, m.ty, object.alpha()}) hash.add(value);
    hash.add(object.blendMode());
    if (const auto* image = dynamic_cast<const Image*>(&object)) {
        hash.add(image->texture().get());
        hash.add(image->smoothing());
    }
    if (const auto* quad = dynamic_cast<const Quad*>(&object)) addVertices(hash, quad->vertices());
    if (const auto* batch = dynamic_cast<const MeshBatch*>(&object)) {
        hash.add(batch->texture().get());
        for (const auto& corners : batch->quads()) addVertices(hash, corners);
    }
    if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        // A text field makes its own children when it draws: its settings stand for them.
        hash.add(field->text());
        hash.add(field->fontName());
        hash.add(field->fontSize());
        hash.add(field->colour());
        hash.add(field->bold());
        hash.add(field->hAlign());
        hash.add(field->vAlign());
        hash.add(field->autoSize());
        const Rectangle box = field->getBounds(field);
        for (double value : {box.x, box.y, box.width, box.height}) hash.add(value);
        return;
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        hash.add(container->numChildren());
        for (const auto& child : container->children()) addObject(hash, *child);
    }
}

}  // namespace

CachedSprite::CachedSprite() = default;

CachedSprite::~CachedSprite() = default;

void CachedSprite::render(Painter& painter, double parentAlpha) {
    if (numChildren() == 0) return;
    // A copy: drawing the picture pushes states and may move the stack.
    const Matrix modelView = painter.state().modelView;
    const double targetScale = painter.targetScale();
    // Pixels of the target per unit of the sprite's own space, so that the picture is as sharp as the children.
    const double pixelScale =
        targetScale * std::max(std::hypot(modelView.a, modelView.b), std::hypot(modelView.c, modelView.d));
    if (pixelScale <= 0 || !std::isfinite(pixelScale)) return;
    const std::uint64_t print = fingerprint(pixelScale);
    if (!_cache || print != _fingerprint) {
        drawCache(painter, pixelScale);
        _fingerprint = print;
    }
    if (!_image) return;
    Matrix matrix = Matrix::translation(_origin.x, _origin.y).then(modelView);
    // Laid on whole pixels, one texel to a pixel: a picture drawn half a pixel off would blur everything in it.
    if (matrix.b == 0 && matrix.c == 0) {
        matrix.tx = std::round(matrix.tx * targetScale) / targetScale;
        matrix.ty = std::round(matrix.ty * targetScale) / targetScale;
    }
    painter.pushState();
    painter.setModelView(matrix);
    _image->render(painter, parentAlpha * alpha());
    painter.popState();
}

std::uint64_t CachedSprite::fingerprint(double pixelScale) const {
    Hash hash;
    hash.add(pixelScale);
    hash.add(numChildren());
    for (const auto& child : children()) addObject(hash, *child);
    return hash.value();
}

void CachedSprite::drawCache(Painter& painter, double pixelScale) {
    // The children's own bounds, whatever the sprite's clip: the picture holds what they draw.
    const Rectangle bounds = DisplayObjectContainer::getBounds(this);
    if (bounds.width <= 0 || bounds.height <= 0) {
        releaseCache();
        return;
    }
    const bool fits = _cache && _cache->scale() == pixelScale && _origin == Point{bounds.x, bounds.y} &&
                      _size == Point{bounds.width, bounds.height};
    if (!fits) {
        _cache = RenderTexture::create(bounds.width, bounds.height, true, pixelScale);
        _origin = {bounds.x, bounds.y};
        _size = {bounds.width, bounds.height};
        _image = std::make_shared<Image>(_cache);
    }
    _cache->clear();
    _cache->drawBundled([&] {
        painter.setModelView(Matrix::translation(-bounds.x, -bounds.y));
        const auto drawn = children();
        for (const auto& child : drawn) painter.renderChild(*child, 1);
    });
    ++_cacheDraws;
}

void CachedSprite::releaseCache() {
    _cache.reset();
    _image.reset();
}

void CachedSprite::dispose() {
    releaseCache();
    Sprite::dispose();
}

}  // namespace kit
