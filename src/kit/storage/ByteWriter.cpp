/*
 * Appends values to a byte vector, high byte first, in the layout ByteReader decodes.
 */
#include "kit/storage/ByteWriter.h"

#include <stdexcept>

namespace kit {

void ByteWriter::writeShort(int value) {
    // Keeps the low 16 bits: -2 is stored as FF FE, and 65537 as 00 01.
    const auto bits = static_cast<std::uint16_t>(value);
    _bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    _bytes.push_back(static_cast<std::uint8_t>(bits));
}

void ByteWriter::writeInt(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) _bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void ByteWriter::writeByte(int value) { _bytes.push_back(static_cast<std::uint8_t>(value)); }

void ByteWriter::writeBoolean(bool value) { _bytes.push_back(value ? 1 : 0); }

void ByteWriter::writeUTF(std::string_view text) {
    // Checked before the length goes out, so a refused text leaves the stream as it was.
    if (text.size() > 0xFFFF) throw std::length_error("string of " + std::to_string(text.size()) + " bytes");
    writeShort(static_cast<int>(text.size()));
    _bytes.insert(_bytes.end(), text.begin(), text.end());
}

}  // namespace kit
