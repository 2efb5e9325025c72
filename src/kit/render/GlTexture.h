#pragma once

#include <cstdint>

namespace kit {

// One GL texture object (and, for render targets, its framebuffer), premultiplied RGBA. Owned through
// std::shared_ptr by the textures that show it; deleted with the last of them, or earlier by release().
// Objects made in a context that is gone are forgotten rather than deleted in another one.
class GlTexture {
public:
    // Uploads premultiplied RGBA pixels, top row first (texture coordinate v = 0 is the top row).
    // Null pixels make a transparent texture.
    GlTexture(int pixelWidth, int pixelHeight, const std::uint8_t* premultipliedRgba, bool mipMaps = false);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Replaces the rows from `firstRow` (top row 0) with premultiplied pixels, `rowCount` rows of the full width;
    // the mipmaps are made again when the last row goes in.
    void uploadRows(int firstRow, int rowCount, const std::uint8_t* premultipliedRgba);

    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    bool hasMipMaps() const { return _hasMipMaps; }
    // 0 once released or when the context it was made in is gone.
    unsigned name() const;
    // The framebuffer that draws into this texture, made on first use; 0 when none can be made.
    unsigned framebuffer();
    // Applies the filter for the next draw (linear or nearest).
    void setSmoothing(bool smoothing);
    void release();
    // Counts of live GL objects, to check that nothing leaks.
    static int liveCount() { return _liveCount; }
    // Counts the releases: GL reuses the names of deleted objects, so a cache of bound names is stale after one.
    static std::uint64_t releases() { return _releases; }

private:
    bool isContextAlive() const;

    int _pixelWidth;
    int _pixelHeight;
    bool _hasMipMaps;
    unsigned _name = 0;
    unsigned _framebuffer = 0;
    std::uint64_t _generation = 0;
    int _smoothing = -1;
    static inline int _liveCount = 0;
    static inline std::uint64_t _releases = 0;
};

}  // namespace kit
