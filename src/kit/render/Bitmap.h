#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/display/Rectangle.h"

namespace kit {

// Decoded pixels in memory: RGBA, 8 bits a channel, straight (not premultiplied) alpha, top row first.
// A plain value; textures copy what they need from it.
class Bitmap {
public:
    Bitmap() = default;
    // Transparent black.
    Bitmap(int width, int height);
    Bitmap(int width, int height, std::vector<std::uint8_t> rgba);

    // PNG or JPEG bytes; none (and a logged line) for anything it cannot decode.
    static std::optional<Bitmap> decode(const std::vector<std::uint8_t>& bytes);
    // The same without the log line: `error` says why. Safe on any thread.
    static std::optional<Bitmap> decode(const std::vector<std::uint8_t>& bytes, std::string& error);
    static std::optional<Bitmap> load(const std::string& path);
    // Width and height as the PNG or JPEG header gives them, without decoding; none when there is no such header.
    static std::optional<std::pair<int, int>> dimensions(const std::vector<std::uint8_t>& bytes);
    // Writes a PNG; false (and a logged line) when the file cannot be written.
    bool savePng(const std::string& path) const;

    int width() const { return _width; }
    int height() const { return _height; }
    bool isEmpty() const { return _width == 0 || _height == 0; }
    const std::vector<std::uint8_t>& pixels() const { return _rgba; }
    std::vector<std::uint8_t>& pixels() { return _rgba; }
    // 0xAARRGGBB; 0 outside the bitmap.
    std::uint32_t pixelAt(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    // Pixels where some channel differs by more than the tolerance; every pixel when the sizes differ.
    int countDifferentPixels(const Bitmap& other, int tolerance) const;
    // A new transparent bitmap of the region's size holding the region's pixels; parts outside stay clear.
    Bitmap copyRegion(const Rectangle& region) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace kit
