/*
 * Checks the files served by embedtest: their bytes against the fixture on disk, and their lookup
 * by path, where an unknown name gives an empty result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedtest/EmbeddedFiles.h"

namespace {

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator hands over raw characters; istream_iterator would skip whitespace bytes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Embed, keepsEveryByteOfABinaryFileWithATrailingNulOutsideItsSize) {
    const auto expected = readFile(std::string(PELK_FIXTURES_DIR) + "/embed/bytes.bin");
    ASSERT_EQ(expected.size(), 261u);
    const auto bytes = embedtest::file("bytes.bin");
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin()));
    // Reads one place past the size, which is valid only because a zero byte is kept there.
    EXPECT_EQ(bytes.data()[bytes.size()], 0);
}

TEST(Embed, findsFilesByTheirPathUnderTheBaseFolderOnly) {
    EXPECT_EQ(embedtest::text("sub/text.txt"), "hello \"embedded\" text\n");
    EXPECT_TRUE(embedtest::file("text.txt").empty());
    EXPECT_TRUE(embedtest::file("missing").empty());
    EXPECT_TRUE(embedtest::text("").empty());
    ASSERT_EQ(embedtest::names().size(), 2u);
    EXPECT_EQ(embedtest::names()[0], "bytes.bin");
    EXPECT_EQ(embedtest::names()[1], "sub/text.txt");
}

}  // namespace
