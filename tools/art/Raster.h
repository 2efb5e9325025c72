#pragma once
// A floating-point RGBA picture (premultiplied, 0..1) for the per-pixel work that vector drawing cannot do:
// paper grain, shading and the fold's perspective. Owned by whoever made it; converts to and from Cairo.

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace pelk::art {

struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

class Raster {
public:
    Raster(int width, int height);

    static Raster fromSurface(cairo_surface_t* surface);

    int width() const { return _width; }
    int height() const { return _height; }
    Rgba& at(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const Rgba& at(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }

    // Bilinear, clamped to the edge; u and v run over 0..1 across the picture.
    Rgba sample(double u, double v) const;

    // Draws `other` over this picture with its top-left corner at (x, y) ("over" compositing).
    void drawOver(const Raster& other, int x, int y);

    // The caller owns the returned surface.
    cairo_surface_t* toSurface() const;

private:
    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

Rgba rgbaOf(std::uint32_t rgb, float alpha = 1);

}  // namespace pelk::art
