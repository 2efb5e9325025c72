#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

// Builds a big-endian byte stream for a stored file; the caller owns it and takes the bytes when done.
class ByteWriter {
public:
    void writeShort(int value);
    void writeInt(std::int32_t value);
    // Writes the low 8 bits, so signed (-128..127) and unsigned (0..255) values both round-trip.
    void writeByte(int value);
    void writeBoolean(bool value);
    // A 16-bit byte length, then the UTF-8 bytes. Throws std::length_error past 65535 bytes rather than
    // writing a length that would misread every field after it.
    void writeUTF(std::string_view text);

    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    std::vector<std::uint8_t> takeBytes() { return std::move(_bytes); }
    std::size_t length() const { return _bytes.size(); }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace kit
