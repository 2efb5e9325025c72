/*
 * Bitmaps come from encoded bytes, from files or from a size, and the pixel buffer keeps width ×
 * height × 4 bytes as these functions build it. File loading goes through the logging decode,
 * which wraps the one that reports its error to the caller. Pixels are read and written through
 * bounds-checked accessors that pack a colour into one integer, and region copies are built on
 * those. Failures come back as an empty optional or false, not as exceptions thrown here.
 */
#include "kit/render/Bitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "kit/util/Log.h"

// The decoders are compiled into Debian's libstb.
#include <stb_image.h>
#include <stb_image_write.h>

namespace kit {

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared, and so initialised, before it.
Bitmap::Bitmap(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _rgba(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0) {}

// A buffer of the wrong length is ignored and the bitmap stays transparent black, so the size
// always fits the pixels.
Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> rgba) : Bitmap(width, height) {
    if (rgba.size() == _rgba.size()) _rgba = std::move(rgba);
}

std::optional<Bitmap> Bitmap::decode(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto bitmap = decode(bytes, error);
    if (!bitmap) Log::line("[Bitmap] " + error);
    return bitmap;
}

std::optional<Bitmap> Bitmap::decode(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // The decoder takes the length as an int, so anything longer has to be refused before the
    // cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "no image data";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the source holds; `channels` receives the file's own
    // count and is not used.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        // The decoder keeps its reason per thread.
        error = std::string("cannot decode image: ") + stbi_failure_reason();
        return std::nullopt;
    }
    // The pixels are copied out because the decoder's block has to go back through
    // stbi_image_free.
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return Bitmap(width, height, std::move(rgba));
}

std::optional<std::pair<int, int>> Bitmap::dimensions(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

std::optional<Bitmap> Bitmap::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::line("[Bitmap] cannot open " + path);
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

bool Bitmap::savePng(const std::string& path) const {
    std::vector<std::uint8_t> encoded;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (isEmpty() || !stbi_write_png_to_func(append, &encoded, _width, _height, 4, _rgba.data(), _width * 4)) {
        Log::line("[Bitmap] cannot encode " + path);
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    if (!file) {
        Log::line("[Bitmap] cannot write " + path);
        return false;
    }
    return true;
}

std::uint32_t Bitmap::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    // The bytes lie as R, G, B, A while alpha goes on top: 11 22 33 FF in memory reads as
    // 0xFF112233.
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void Bitmap::setPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = static_cast<std::uint8_t>(argb >> 16);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb);
    p[3] = static_cast<std::uint8_t>(argb >> 24);
}

int Bitmap::countDifferentPixels(const Bitmap& other, int tolerance) const {
    // At least 1, so that an empty bitmap compared with one of another size still counts as
    // different.
    if (other._width != _width || other._height != _height) return std::max(_width * _height, 1);
    int count = 0;
    for (std::size_t i = 0; i < _rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int(_rgba[i + c]) - int(other._rgba[i + c])) > tolerance) {
                ++count;
                // One channel is enough; leaving here counts the pixel once.
                break;
            }
        }
    }
    return count;
}

Bitmap Bitmap::copyRegion(const Rectangle& region) const {
    // Floor, not truncation, so -0.5 starts at column -1 instead of 0. With left = -1, column 0 of
    // the copy reads outside and stays clear, and column 1 takes source column 0.
    const int left = static_cast<int>(std::floor(region.x));
    const int top = static_cast<int>(std::floor(region.y));
    Bitmap copy(static_cast<int>(std::ceil(region.width)), static_cast<int>(std::ceil(region.height)));
    for (int y = 0; y < copy.height(); ++y) {
        for (int x = 0; x < copy.width(); ++x) copy.setPixel(x, y, pixelAt(left + x, top + y));
    }
    return copy;
}

}  // namespace kit
