#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kit {

// Reads a big-endian byte stream over bytes the caller keeps alive. Every read that needs more bytes than
// remain throws EndOfStreamError and leaves the position unchanged.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::int16_t readShort();
    std::int32_t readInt();
    std::int8_t readByte();
    std::uint8_t readUnsignedByte();
    // Any non-zero byte reads as true.
    bool readBoolean();
    // A 16-bit byte length, then that many bytes, returned as they are (UTF-8 is not validated).
    std::string readUTF();

    std::size_t position() const { return _position; }
    std::size_t bytesAvailable() const { return _bytes.size() - _position; }

private:
    const std::uint8_t* take(std::size_t count);

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

}  // namespace kit
