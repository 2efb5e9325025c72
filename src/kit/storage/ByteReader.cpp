/*
 * Decodes big-endian values from a byte span, each read drawing its bytes through take, which
 * checks the bound and moves the position in one place.
 */
#include "kit/storage/ByteReader.h"

#include "kit/storage/EndOfStreamError.h"

namespace kit {

const std::uint8_t* ByteReader::take(std::size_t count) {
    // Compared with what is left rather than added to the position, so a huge count cannot wrap
    // around and pass.
    if (count > bytesAvailable()) {
        throw EndOfStreamError("end of stream: " + std::to_string(count) + " bytes wanted at " +
                               std::to_string(_position) + ", " + std::to_string(bytesAvailable()) + " left");
    }
    const std::uint8_t* start = _bytes.data() + _position;
    _position += count;
    return start;
}

std::int16_t ByteReader::readShort() {
    const std::uint8_t* b = take(2);
    // Joined unsigned first, then reinterpreted: FF FE gives 65534, which becomes -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((b[0] << 8) | b[1]));
}

std::int32_t ByteReader::readInt() {
    const std::uint8_t* b = take(4);
    const std::uint32_t bits = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                               (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return static_cast<std::int32_t>(bits);
}

std::int8_t ByteReader::readByte() { return static_cast<std::int8_t>(*take(1)); }

std::uint8_t ByteReader::readUnsignedByte() { return *take(1); }

bool ByteReader::readBoolean() { return *take(1) != 0; }

std::string ByteReader::readUTF() {
    // Remembered because the length may read well and the text then fall short; the position must
    // go back before the length.
    const std::size_t start = _position;
    const std::uint8_t* b = take(2);
    const std::size_t length = (std::size_t{b[0]} << 8) | b[1];
    try {
        const std::uint8_t* text = take(length);
        return std::string(reinterpret_cast<const char*>(text), length);
    } catch (...) {
        _position = start;
        throw;
    }
}

}  // namespace kit
