/*
 * Copies pixels between Cairo image surfaces and a float picture, which can be sampled and layered
 * in between. Values stay premultiplied by alpha throughout, as Cairo stores them, so neither
 * conversion multiplies or divides by alpha. Both conversions copy, so the picture and the surface
 * live independently afterwards. Rounding and limiting to 0..1 wait until the way back to a
 * surface.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace pelk::art {

Raster::Raster(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height) {}

Raster Raster::fromSurface(cairo_surface_t* surface) {
    // Cairo may hold pending drawing, so it must be flushed before the bytes are read. Pixels are
    // then read as 32-bit words with alpha on top, which needs an ARGB32 surface.
    cairo_surface_flush(surface);
    Raster raster(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < raster._height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < raster._width; ++x) {
            const std::uint32_t argb = row[x];
            raster.at(x, y) = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                               (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f};
        }
    }
    return raster;
}

Rgba Raster::sample(double u, double v) const {
    // Pixel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives 1.5, an
    // equal mix of columns 1 and 2; u = 1 gives 3.5, clamped to 3.
    const double fx = std::clamp(u * _width - 0.5, 0.0, _width - 1.0);
    const double fy = std::clamp(v * _height - 0.5, 0.0, _height - 1.0);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, _width - 1);
    const int y1 = std::min(y0 + 1, _height - 1);
    const float tx = static_cast<float>(fx - x0);
    const float ty = static_cast<float>(fy - y0);
    const auto mix = [](const Rgba& p, const Rgba& q, float t) {
        return Rgba{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    };
    return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
}

void Raster::drawOver(const Raster& other, int left, int top) {
    for (int y = 0; y < other._height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= _height) {
            continue;
        }
        for (int x = 0; x < other._width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= _width) {
                continue;
            }
            const Rgba& src = other.at(x, y);
            Rgba& dst = at(tx, ty);
            // The source is premultiplied, so it is added whole and only the old pixel is scaled.
            const float keep = 1 - src.a;
            dst = {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep, src.a + dst.a * keep};
        }
    }
}

cairo_surface_t* Raster::toSurface() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const auto byte = [](float value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    for (int y = 0; y < _height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            const Rgba& p = at(x, y);
            const std::uint32_t alpha = byte(p.a);
            // A premultiplied channel may not exceed its alpha, so overbright colours are capped
            // there.
            const auto channel = [&](float value) { return std::min(byte(value), alpha); };
            row[x] = (alpha << 24) | (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
        }
    }
    // Cairo must be told that its pixels were changed directly.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Premultiplies the colour: 0xFF0000 at alpha 0.5 becomes r = 0.5, a = 0.5.
Rgba rgbaOf(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f * alpha, ((rgb >> 8) & 0xFF) / 255.0f * alpha,
            (rgb & 0xFF) / 255.0f * alpha, alpha};
}

}  // namespace pelk::art
