/*
 * Pins down the byte layout shared by ByteWriter and ByteReader, and how both behave at their
 * limits. Values are written one after another without tags, so a reader must ask for the same
 * kinds in the same order. A read that runs past the end throws and leaves the position where it
 * was, and a string too long to store is refused before anything is written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/storage/ByteReader.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/EndOfStreamError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteStream, writesBigEndianInTheStoredLayout) {
    kit::ByteWriter writer;
    writer.writeShort(4);
    writer.writeInt(-2);
    writer.writeByte(200);
    writer.writeByte(-1);
    writer.writeBoolean(true);
    writer.writeBoolean(false);
    writer.writeUTF("é");
    // High byte first: 4 takes two bytes as 0, 4 and -2 takes four as FF FF FF FE. The string's
    // two-byte length counts UTF-8 bytes, not characters, so the single é is stored as 0, 2, C3,
    // A9.
    EXPECT_EQ(writer.bytes(), (Bytes{0, 4, 0xFF, 0xFF, 0xFF, 0xFE, 200, 0xFF, 1, 0, 0, 2, 0xC3, 0xA9}));
}

TEST(ByteStream, roundTripsEveryKindAtItsLimits) {
    kit::ByteWriter writer;
    for (int value : {-32768, -1, 0, 1, 32767}) writer.writeShort(value);
    for (std::int32_t value : {INT32_MIN, -1, 0, 12345, INT32_MAX}) writer.writeInt(value);
    // writeByte accepts signed and unsigned values alike. The stored byte does not say which was
    // meant, so below the first group is read with readByte and the second with readUnsignedByte.
    for (int value : {-128, -1, 0, 127}) writer.writeByte(value);
    for (int value : {0, 1, 128, 255}) writer.writeByte(value);
    writer.writeBoolean(true);
    writer.writeBoolean(false);
    // 65535 bytes is the most a two-byte length can state.
    const std::string longest(0xFFFF, 'x');
    for (const std::string& text : {std::string(), std::string("SAL1_TwoSides"), std::string("Früh 日本"), longest}) {
        writer.writeUTF(text);
    }
    const Bytes bytes = writer.takeBytes();

    kit::ByteReader reader(bytes);
    for (int value : {-32768, -1, 0, 1, 32767}) EXPECT_EQ(reader.readShort(), value);
    for (std::int32_t value : {INT32_MIN, -1, 0, 12345, INT32_MAX}) EXPECT_EQ(reader.readInt(), value);
    for (int value : {-128, -1, 0, 127}) EXPECT_EQ(reader.readByte(), value);
    for (int value : {0, 1, 128, 255}) EXPECT_EQ(reader.readUnsignedByte(), value);
    EXPECT_TRUE(reader.readBoolean());
    EXPECT_FALSE(reader.readBoolean());
    for (const std::string& text : {std::string(), std::string("SAL1_TwoSides"), std::string("Früh 日本"), longest}) {
        EXPECT_EQ(reader.readUTF(), text);
    }
    // Nothing may be left over, or some kind would be reading fewer bytes than were written for
    // it.
    EXPECT_EQ(reader.bytesAvailable(), 0u);
}

TEST(ByteStream, readsAnyNonZeroByteAsTrue) {
    const Bytes bytes{0, 1, 2, 0x80, 0xFF};
    kit::ByteReader reader(bytes);
    EXPECT_FALSE(reader.readBoolean());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(reader.readBoolean());
}

TEST(ByteStream, refusesAStringLongerThanItsLengthField) {
    kit::ByteWriter writer;
    // One byte more than the length field can hold, 65536. The length of 0 afterwards shows that
    // no partial string stays in the output.
    EXPECT_THROW(writer.writeUTF(std::string(0x10000, 'x')), std::length_error);
    EXPECT_EQ(writer.length(), 0u);
}

TEST(ByteStream, readingPastTheEndThrowsAndKeepsThePosition) {
    // One read that needs more bytes than it is given.
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(kit::ByteReader&)> read;
    };
    const std::vector<Case> cases = {
        {"short from one byte", {7}, [](kit::ByteReader& r) { r.readShort(); }},
        {"int from three bytes", {1, 2, 3}, [](kit::ByteReader& r) { r.readInt(); }},
        {"byte from nothing", {}, [](kit::ByteReader& r) { r.readByte(); }},
        {"unsigned byte from nothing", {}, [](kit::ByteReader& r) { r.readUnsignedByte(); }},
        {"boolean from nothing", {}, [](kit::ByteReader& r) { r.readBoolean(); }},
        {"string without its length", {0}, [](kit::ByteReader& r) { r.readUTF(); }},
        {"string cut short", {0, 5, 'a', 'b'}, [](kit::ByteReader& r) { r.readUTF(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::ByteReader reader(c.bytes);
        EXPECT_THROW(c.read(reader), kit::EndOfStreamError);
        // The last case matters most: its length of 5 can be read, but only two bytes follow, so
        // the position must go back to before the length, not stay at 2.
        EXPECT_EQ(reader.position(), 0u);
    }
}

TEST(ByteStream, endOfStreamCanBeCaughtAfterEarlierReads) {
    const Bytes bytes{0, 3, 1};
    kit::ByteReader reader(bytes);
    EXPECT_EQ(reader.readShort(), 3);
    EXPECT_TRUE(reader.readBoolean());
    try {
        // The short took two bytes and the boolean one, so nothing is left. The failed read keeps
        // the position at 3 and does not undo the earlier reads.
        reader.readInt();
        FAIL() << "no end-of-stream error";
    } catch (const kit::EndOfStreamError& error) {
        EXPECT_NE(std::string(error.what()).find("end of stream"), std::string::npos);
    }
    EXPECT_EQ(reader.position(), 3u);
}

}  // namespace
