#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "TemporaryFolders.h"

namespace {

using kit::LocalFiles;
using Bytes = LocalFiles::Bytes;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class LocalFilesTest : public ::testing::Test {
protected:
    void TearDown() override { LocalFiles::setRenameFault({}); }
    kittest::TemporaryFolders folders;
    std::filesystem::path progress = kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK/progress");
};

TEST_F(LocalFilesTest, writeCreatesMissingFoldersAndReplacesTheWholeFile) {
    const auto target = progress / "PELK_1000";
    ASSERT_TRUE(LocalFiles::write(target, bytesOf("a longer first content")));
    ASSERT_TRUE(LocalFiles::write(target, bytesOf("short")));
    EXPECT_EQ(LocalFiles::read(target), bytesOf("short"));
    ASSERT_TRUE(LocalFiles::write(target, {}));
    EXPECT_EQ(LocalFiles::read(target), Bytes{});
    // Nothing but the file is left in its folder or beside it.
    EXPECT_EQ(LocalFiles::list(progress), std::vector<std::filesystem::path>{target});
    EXPECT_EQ(LocalFiles::list(progress.parent_path()), std::vector<std::filesystem::path>{progress});
}

TEST_F(LocalFilesTest, failureBetweenWriteAndRenameKeepsTheOldFileAndReportsIt) {
    const auto target = progress / "PELK_1000";
    ASSERT_TRUE(LocalFiles::write(target, bytesOf("old")));
    std::vector<std::filesystem::path> listedDuringWrite;
    bool isTemporaryWritten = false;
    LocalFiles::setRenameFault([&](const std::filesystem::path& path) -> std::optional<std::string> {
        EXPECT_EQ(path, target);
        listedDuringWrite = LocalFiles::list(progress);
        isTemporaryWritten = LocalFiles::read(LocalFiles::temporaryPathFor(target)) == bytesOf("new content");
        return "disk full";
    });

    const auto result = LocalFiles::write(target, bytesOf("new content"));

    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "disk full");
    EXPECT_TRUE(isTemporaryWritten);
    // A listing of the data folder never shows the half-made file.
    EXPECT_EQ(listedDuringWrite, std::vector<std::filesystem::path>{target});
    EXPECT_EQ(LocalFiles::read(target), bytesOf("old"));
    EXPECT_FALSE(LocalFiles::exists(LocalFiles::temporaryPathFor(target)));
}

TEST_F(LocalFilesTest, temporaryFileLiesOutsideTheTargetsFolder) {
    const auto target = progress / "PELK_1000";
    const auto temporary = LocalFiles::temporaryPathFor(target);
    EXPECT_EQ(temporary.parent_path(), progress.parent_path());
    EXPECT_NE(temporary.filename(), target.filename());
    // Two folders holding files of one name keep their temporary files apart.
    EXPECT_NE(LocalFiles::temporaryPathFor(progress.parent_path() / "other" / "PELK_1000"), temporary);
}

TEST_F(LocalFilesTest, failuresAreAnsweredNotThrown) {
    std::string error;
    EXPECT_FALSE(LocalFiles::read(progress / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    ASSERT_TRUE(LocalFiles::createDirectories(progress / "folder"));
    EXPECT_FALSE(LocalFiles::write(progress / "folder", bytesOf("x")));
    EXPECT_TRUE(LocalFiles::isDirectory(progress / "folder"));
    ASSERT_TRUE(LocalFiles::write(progress / "file", bytesOf("x")));
    // A file standing where a folder is needed.
    EXPECT_FALSE(LocalFiles::write(progress / "file" / "inner", bytesOf("y")));
    EXPECT_FALSE(LocalFiles::createDirectories(progress / "file" / "inner"));
    EXPECT_TRUE(LocalFiles::list(progress / "missing").empty());
}

TEST_F(LocalFilesTest, listsExistsAndDeletes) {
    for (const char* name : {"PELK_3", "PELK_1", "PELK_2"}) ASSERT_TRUE(LocalFiles::write(progress / name, bytesOf(name)));
    ASSERT_TRUE(LocalFiles::createDirectories(progress / "sub" / "deeper"));
    auto listed = LocalFiles::list(progress);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::filesystem::path>{progress / "PELK_1", progress / "PELK_2", progress / "PELK_3",
                                                          progress / "sub"}));
    EXPECT_TRUE(LocalFiles::exists(progress / "PELK_2"));
    EXPECT_FALSE(LocalFiles::isDirectory(progress / "PELK_2"));

    ASSERT_TRUE(LocalFiles::remove(progress / "PELK_2"));
    EXPECT_FALSE(LocalFiles::exists(progress / "PELK_2"));
    ASSERT_TRUE(LocalFiles::remove(progress / "sub"));
    EXPECT_FALSE(LocalFiles::exists(progress / "sub"));
    EXPECT_EQ(LocalFiles::list(progress).size(), 2u);
    // Deleting what is not there is no failure.
    EXPECT_TRUE(LocalFiles::remove(progress / "PELK_2"));
}

}  // namespace
