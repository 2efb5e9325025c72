#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "kit/display/Point.h"
#include "kit/display/Rectangle.h"
#include "kit/render/GlTexture.h"

namespace kit {

class Bitmap;

// A picture on the GPU, measured in points (pixels ÷ scale): either a whole GL texture or a region of another
// texture (a sub-texture), optionally placed in a larger frame, as atlases trim their images.
//
// Ownership: textures are shared (std::shared_ptr). A sub-texture keeps its parent alive, so a region cut from a
// render texture stays drawable while the region is used. The GL texture goes with the last texture that shows
// it, or at once with dispose() of the texture that made it.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Straight-alpha pixels are premultiplied on upload.
    static std::shared_ptr<Texture> fromBitmap(const Bitmap& bitmap, double scale = 1, bool mipMaps = false);
    // Takes the pixels and premultiplies them where they lie, leaving `bitmap` empty: a large picture's copy is
    // spared (for the 640 × 1136 splash about 1.2 ms, most of it the copy's fresh pages).
    static std::shared_ptr<Texture> fromBitmap(Bitmap&& bitmap, double scale = 1, bool mipMaps = false);
    // RGBA pixels, top row first.
    static std::shared_ptr<Texture> fromPixels(int pixelWidth, int pixelHeight, const std::uint8_t* rgba,
                                               double scale = 1, bool isPremultiplied = false, bool mipMaps = false);
    // Straight alpha to premultiplied, in place.
    static void premultiply(std::uint8_t* rgba, std::size_t pixelCount);
    // A transparent texture of the size in points.
    static std::shared_ptr<Texture> empty(double width, double height, double scale = 1);
    // A region of the parent in the parent's points; the frame, when given, places the region inside a larger
    // (or offset) rectangle: frame x and y are the negated offset of the region inside the frame.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);
    // The same picture measured at another scale, on the same GL texture: one upload serves a layer drawn in
    // window pixels and one drawn in points. Like a region, it keeps `texture` alive.
    static std::shared_ptr<Texture> atScale(const std::shared_ptr<Texture>& texture, double scale);

    // The size in points: the frame's when there is one, else the region's.
    double width() const { return _frame ? _frame->width : _region.width; }
    double height() const { return _frame ? _frame->height : _region.height; }
    // The region's size in pixels.
    double nativeWidth() const { return _region.width * _scale; }
    double nativeHeight() const { return _region.height * _scale; }
    double scale() const { return _scale; }
    // The region in the points of the whole GL texture.
    const Rectangle& region() const { return _region; }
    const std::optional<Rectangle>& frame() const { return _frame; }
    const std::shared_ptr<GlTexture>& base() const { return _base; }
    // The texture this one was cut from; null for a whole texture.
    const std::shared_ptr<Texture>& parent() const { return _parent; }
    // Maps (u, v) in [0, 1] over this texture's region to coordinates of the whole GL texture.
    Point rootTexCoords(double u, double v) const;

    // A whole texture releases its GL texture now (every region of it then draws nothing); a sub-texture only
    // lets go of its parent's picture.
    virtual void dispose();
    bool isDisposed() const { return !_base || _base->name() == 0; }

protected:
    Texture(std::shared_ptr<GlTexture> base, double scale);

private:
    std::shared_ptr<GlTexture> _base;
    std::shared_ptr<Texture> _parent;
    double _scale = 1;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    bool _isRoot = true;
};

}  // namespace kit
