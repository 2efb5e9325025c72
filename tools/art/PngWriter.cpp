/*
 * Encodes a Cairo image surface as an 8-bit PNG, turning its premultiplied pixels into the
 * straight alpha that PNG stores. It picks RGB or RGBA by scanning the alpha, converts everything
 * in memory, and only then opens the file. The surface must hold 32-bit ARGB pixels, and failures
 * to open, encode or close throw.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace pelk::art {

void writePng(cairo_surface_t* surface, const std::string& path) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    // One pixel that is not fully opaque is enough to need the alpha channel, so the scan stops
    // there.
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    const int channels = opaque ? 3 : 4;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        unsigned char* out = pixels.data() + static_cast<std::size_t>(y) * width * channels;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned alpha = argb >> 24;
            unsigned rgb[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
            for (unsigned& channel : rgb) {
                // Undoes the premultiplication with rounding: a stored 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Zero alpha is handled apart to avoid dividing by zero,
                // and the cap covers a channel larger than its alpha.
                channel = alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha;
                if (channel > 255) {
                    channel = 255;
                }
            }
            out[0] = static_cast<unsigned char>(rgb[0]);
            out[1] = static_cast<unsigned char>(rgb[1]);
            out[2] = static_cast<unsigned char>(rgb[2]);
            if (channels == 4) {
                out[3] = static_cast<unsigned char>(alpha);
            }
            out += channels;
        }
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, past the normal flow. The pixel buffer is built
    // before this point, so the jump skips no destructor and the throw still frees it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("PNG encoding failed for " + path);
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width * channels);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may be written only at this point, so a full disk can first show up in the
    // close.
    if (std::fclose(file) != 0) {
        throw std::runtime_error("cannot finish " + path);
    }
}

}  // namespace pelk::art
