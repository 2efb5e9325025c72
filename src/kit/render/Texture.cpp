/*
 * Measures GL textures in points and hands out views of them. The factories for pixels and bitmaps
 * end in fromPixels(), which premultiplies where needed and makes a root texture; fromTexture()
 * and atScale() make further textures on the same GlTexture. A view's region is kept in the points
 * of the whole GL texture, so rootTexCoords() needs no walk up the parents. Releasing the GL
 * texture through the root therefore reaches every view at once.
 */
#include "kit/render/Texture.h"

#include <cmath>
#include <utility>
#include <vector>

#include "kit/render/Bitmap.h"

namespace kit {

Texture::Texture(std::shared_ptr<GlTexture> base, double scale)
    : _base(std::move(base)), _scale(scale > 0 ? scale : 1) {
    // Starts as the whole GL texture: 200 pixels at scale 2 are 100 points. The factories for
    // views and empty() overwrite it.
    if (_base) _region = {0, 0, _base->pixelWidth() / _scale, _base->pixelHeight() / _scale};
}

std::shared_ptr<Texture> Texture::fromBitmap(const Bitmap& bitmap, double scale, bool mipMaps) {
    return fromPixels(bitmap.width(), bitmap.height(), bitmap.pixels().data(), scale, false, mipMaps);
}

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap&& bitmap, double scale, bool mipMaps) {
    Bitmap owned = std::exchange(bitmap, Bitmap());
    std::vector<std::uint8_t>& pixels = owned.pixels();
    premultiply(pixels.data(), pixels.size() / 4);
    return fromPixels(owned.width(), owned.height(), pixels.empty() ? nullptr : pixels.data(), scale, true, mipMaps);
}

std::shared_ptr<Texture> Texture::fromPixels(int pixelWidth, int pixelHeight, const std::uint8_t* rgba, double scale,
                                             bool isPremultiplied, bool mipMaps) {
    // Declared outside the block because rgba points into it until the GL texture has been made.
    std::vector<std::uint8_t> premultiplied;
    if (rgba && !isPremultiplied && pixelWidth > 0 && pixelHeight > 0) {
        const std::size_t count = static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight);
        premultiplied.assign(rgba, rgba + count * 4);
        premultiply(premultiplied.data(), count);
        rgba = premultiplied.data();
    }
    auto base = std::make_shared<GlTexture>(pixelWidth, pixelHeight, rgba, mipMaps);
    return std::shared_ptr<Texture>(new Texture(std::move(base), scale));
}

// Must run once per pixel: with alpha 128 a channel of 200 becomes 100, and a second run would
// make it 50. Adding 127 before the division rounds to the nearest value.
void Texture::premultiply(std::uint8_t* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::uint8_t* p = rgba + i * 4;
        const unsigned alpha = p[3];
        // Unchanged: a test instead of three products, where most pictures are opaque (the splash is all).
        if (alpha == 255) continue;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * alpha + 127) / 255);
    }
}

std::shared_ptr<Texture> Texture::empty(double width, double height, double scale) {
    if (scale <= 0) scale = 1;
    const int pixelWidth = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int pixelHeight = std::max(1, static_cast<int>(std::ceil(height * scale)));
    auto texture = fromPixels(pixelWidth, pixelHeight, nullptr, scale, true);
    // Keeps the size asked for, not the rounded one: 10.5 points at scale 1.5 use 16 pixels, yet
    // the texture still measures 10.5.
    texture->_region = {0, 0, width > 0 ? width : pixelWidth / scale, height > 0 ? height : pixelHeight / scale};
    return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                              std::optional<Rectangle> frame) {
    if (!parent) return nullptr;
    auto texture = std::shared_ptr<Texture>(new Texture(parent->_base, parent->_scale));
    texture->_parent = parent;
    texture->_isRoot = false;
    // Offsets add up through nested regions: x = 20 in a parent that starts at 100 is stored as
    // 120. The region is not clamped to the parent's, and the parent's frame is not carried over.
    texture->_region = {parent->_region.x + region.x, parent->_region.y + region.y, region.width, region.height};
    texture->_frame = frame;
    return texture;
}

std::shared_ptr<Texture> Texture::atScale(const std::shared_ptr<Texture>& texture, double scale) {
    if (!texture) return nullptr;
    auto view = std::shared_ptr<Texture>(new Texture(texture->_base, scale));
    // Uses the view's stored scale, where zero or less has become 1. A 100-point region at scale 2
    // seen at scale 1 has ratio 2, so 200 points and the same 200 pixels.
    const double ratio = texture->_scale / view->_scale;
    const auto rescaled = [ratio](const Rectangle& r) {
        return Rectangle{r.x * ratio, r.y * ratio, r.width * ratio, r.height * ratio};
    };
    view->_parent = texture;
    view->_isRoot = false;
    view->_region = rescaled(texture->_region);
    if (texture->_frame) view->_frame = rescaled(*texture->_frame);
    return view;
}

// For a root 100 points wide and a region at x = 50 of width 25, u = 1 gives 75 / 100 = 0.75.
// Values outside [0, 1] are not clamped.
Point Texture::rootTexCoords(double u, double v) const {
    if (!_base) return {u, v};
    const double rootWidth = _base->pixelWidth() / _scale;
    const double rootHeight = _base->pixelHeight() / _scale;
    return {(_region.x + u * _region.width) / rootWidth, (_region.y + v * _region.height) / rootHeight};
}

void Texture::dispose() {
    // A view keeps its _base, so isDisposed() stays false for it until the GL texture itself is
    // released.
    if (_isRoot && _base) _base->release();
    _parent.reset();
}

}  // namespace kit
