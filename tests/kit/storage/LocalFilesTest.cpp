/*
 * Checks LocalFiles against a real folder tree: whole-file writes, bounded reads, listing,
 * deletion and the sweep of leftover temporaries. A write puts its bytes into a temporary file
 * beside the target's folder, calls the rename fault if one is set, then renames over the target,
 * so the tests use that hook to look at, fail or stop a save between the two steps. The hook is
 * shared static state and is emptied after each test. The sweep tests fork, because a temporary
 * carries its writer's process id and is stale only once that process has ended.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "TemporaryFolders.h"

namespace {

using kit::LocalFiles;
using Bytes = LocalFiles::Bytes;

// Copies the characters without a terminating null, so "short" gives five bytes and "" gives an
// empty Bytes.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class LocalFilesTest : public ::testing::Test {
protected:
    // Faults set in the tests capture test locals by reference. Left in place, one would be called
    // by the next test's write after those locals are gone.
    void TearDown() override { LocalFiles::setRenameFault({}); }
    kittest::TemporaryFolders folders;
    // Must stay declared after folders, since members are initialised in that order and this path
    // has to resolve below folders.root / "storage", where the sweep tests look.
    std::filesystem::path progress = kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK/progress");
};

TEST_F(LocalFilesTest, writeCreatesMissingFoldersAndReplacesTheWholeFile) {
    const auto target = progress / "PELK_1000";
    ASSERT_TRUE(LocalFiles::write(target, bytesOf("a longer first content")));
    ASSERT_TRUE(LocalFiles::write(target, bytesOf("short")));
    EXPECT_EQ(LocalFiles::read(target), bytesOf("short"));
    // Empty content is a valid write: the read answers a present value of no bytes, unlike the
    // empty answer of a failed read.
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
    // Returning a text makes the write fail with that text as its error; returning nullopt lets
    // the rename go on. What can be seen only during the save is recorded here and judged after
    // the write has returned.
    LocalFiles::setRenameFault([&](const std::filesystem::path& path) -> std::optional<std::string> {
        EXPECT_EQ(path, target);
        listedDuringWrite = LocalFiles::list(progress);
        // Reads the temporary back while it still exists, proving that all the new bytes are in it
        // before the target is replaced.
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
    // A failed save clears up after itself. The sweep is needed only for a writer that died.
    EXPECT_FALSE(LocalFiles::exists(LocalFiles::temporaryPathFor(target)));
}

TEST_F(LocalFilesTest, temporaryFileLiesOutsideTheTargetsFolder) {
    const auto target = progress / "PELK_1000";
    const auto temporary = LocalFiles::temporaryPathFor(target);
    // For PELK/progress/PELK_1000 the temporary lies in PELK, so code that lists progress cannot
    // take it for a saved file.
    EXPECT_EQ(temporary.parent_path(), progress.parent_path());
    EXPECT_NE(temporary.filename(), target.filename());
    // Two folders holding files of one name keep their temporary files apart.
    EXPECT_NE(LocalFiles::temporaryPathFor(progress.parent_path() / "other" / "PELK_1000"), temporary);
}

TEST_F(LocalFilesTest, failuresAreAnsweredNotThrown) {
    std::string error;
    // The error names the path, which is why the search below for "missing", the file's name,
    // succeeds.
    EXPECT_FALSE(LocalFiles::read(progress / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    ASSERT_TRUE(LocalFiles::createDirectories(progress / "folder"));
    // A folder at the target refuses the write and stays as it was.
    EXPECT_FALSE(LocalFiles::write(progress / "folder", bytesOf("x")));
    EXPECT_TRUE(LocalFiles::isDirectory(progress / "folder"));
    ASSERT_TRUE(LocalFiles::write(progress / "file", bytesOf("x")));
    // A file standing where a folder is needed.
    EXPECT_FALSE(LocalFiles::write(progress / "file" / "inner", bytesOf("y")));
    EXPECT_FALSE(LocalFiles::createDirectories(progress / "file" / "inner"));
    // A missing folder lists as empty, so a caller cannot tell it from an empty one by the listing
    // alone.
    EXPECT_TRUE(LocalFiles::list(progress / "missing").empty());
}

TEST_F(LocalFilesTest, readTakesRegularFilesOnlyWithinTheirLimitAndNeverBlocks) {
    ASSERT_TRUE(LocalFiles::createDirectories(progress));
    const auto fifo = progress / "fifo";
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
    // a regression would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zeroLink = progress / "zero";
    // The refusal depends on what the link leads to: this one is reported as a device, while the
    // link to "ten" is read.
    std::filesystem::create_symlink("/dev/zero", zeroLink);
    ASSERT_TRUE(LocalFiles::write(progress / "ten", bytesOf("0123456789")));
    const auto link = progress / "link";
    std::filesystem::create_symlink(progress / "ten", link);
    struct Case {
        std::filesystem::path path;
        std::size_t maxBytes;
        const char* refusal;
    };
    // Without a bound, the link to /dev/zero filled the memory and the FIFO blocked for ever.
    const Case refused[] = {
        {fifo, LocalFiles::DEFAULT_MAX_BYTES, "it is a FIFO, not a regular file"},
        {zeroLink, LocalFiles::DEFAULT_MAX_BYTES, "it is a device, not a regular file"},
        {progress, LocalFiles::DEFAULT_MAX_BYTES, "it is a folder, not a regular file"},
        {progress / "ten", 9, "10 bytes, above the 9 it may hold"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_FALSE(LocalFiles::read(c.path, &error, c.maxBytes));
        EXPECT_EQ(error, "refused " + c.path.string() + ": " + c.refusal);
        std::size_t size = 0;
        // The descriptor-level call refuses the same cases with -1, so there is nothing to close.
        // The limit itself is allowed: ten bytes pass with 10 and are refused with 9.
        EXPECT_EQ(LocalFiles::openToRead(c.path, c.maxBytes, size), -1);
    }
    // A link to a regular file, and a file at its limit, are read.
    EXPECT_EQ(LocalFiles::read(link, nullptr, 10), bytesOf("0123456789"));
}

TEST_F(LocalFilesTest, listsExistsAndDeletes) {
    for (const char* name : {"PELK_3", "PELK_1", "PELK_2"}) ASSERT_TRUE(LocalFiles::write(progress / name, bytesOf(name)));
    ASSERT_TRUE(LocalFiles::createDirectories(progress / "sub" / "deeper"));
    auto listed = LocalFiles::list(progress);
    // Directory order is unspecified, so the listing is sorted before comparing. It goes one level
    // deep: "sub" appears, "sub/deeper" does not.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::filesystem::path>{progress / "PELK_1", progress / "PELK_2", progress / "PELK_3",
                                                          progress / "sub"}));
    EXPECT_TRUE(LocalFiles::exists(progress / "PELK_2"));
    EXPECT_FALSE(LocalFiles::isDirectory(progress / "PELK_2"));

    ASSERT_TRUE(LocalFiles::remove(progress / "PELK_2"));
    EXPECT_FALSE(LocalFiles::exists(progress / "PELK_2"));
    // Removing a folder takes its contents too; "sub" still holds "deeper" here.
    ASSERT_TRUE(LocalFiles::remove(progress / "sub"));
    EXPECT_FALSE(LocalFiles::exists(progress / "sub"));
    EXPECT_EQ(LocalFiles::list(progress).size(), 2u);
    // Deleting what is not there is no failure.
    EXPECT_TRUE(LocalFiles::remove(progress / "PELK_2"));
}

}  // namespace

// Sweeping stale temporaries --------------------------------------------------------------------------------

namespace {

// Searches every level, because a temporary's depth follows its target's. The folder must exist,
// or the iterator throws.
std::vector<std::filesystem::path> temporariesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") found.push_back(entry.path());
    }
    return found;
}

// A process that has ended and been reaped: its id names no running process.
pid_t endedProcess() {
    // The child leaves by _exit, which runs no destructors or exit handlers of the copied test
    // program. The wait then reaps it; until reaped, an ended child still holds its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST_F(LocalFilesTest, aSaveKilledBeforeItsRenameLeavesATemporaryThatTheSweepRemoves) {
    const auto target = progress / "PELK_1000";
    ASSERT_TRUE(LocalFiles::write(target, bytesOf("old")));
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Killed at the worst moment: the new bytes are flushed, the rename never happens.
        LocalFiles::setRenameFault([](const std::filesystem::path&) -> std::optional<std::string> { ::_exit(0); });
        // The hook ends the child inside this call, so the exit code 1 below is reached only if
        // the write returned without calling the hook, and the parent's check then fails.
        LocalFiles::write(target, bytesOf("new"));
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto root = folders.root / "storage";
    // Proves there is something to sweep; without this the sweep could pass by finding an empty
    // tree.
    ASSERT_EQ(temporariesIn(root).size(), 1u);

    EXPECT_EQ(LocalFiles::sweepStaleTemporaries(root), 1u);
    EXPECT_TRUE(temporariesIn(root).empty());
    EXPECT_EQ(LocalFiles::read(target), bytesOf("old"));
}

TEST_F(LocalFilesTest, theSweepNeverTouchesTheTemporaryOfASaveStillRunning) {
    const auto target = progress / "PELK_1000";
    // The child reports on ready that its temporary is written, then waits on go until the parent
    // has swept. This fixes the order without sleeping.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        LocalFiles::setRenameFault([&](const std::filesystem::path&) -> std::optional<std::string> {
            char byte = 1;
            // Runs in the child, between its write and its rename. Exit code 2 marks a broken pipe
            // exchange, as against 1 for a failed write.
            if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
            return std::nullopt;
        });
        ::_exit(LocalFiles::write(target, bytesOf("new")) ? 0 : 1);
    }
    char byte = 0;
    // Blocks until the child is inside its save, so the sweep below meets a temporary whose writer
    // is alive.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const auto root = folders.root / "storage";
    EXPECT_EQ(LocalFiles::sweepStaleTemporaries(root), 0u);
    EXPECT_EQ(temporariesIn(root).size(), 1u);
    // Lets the child go on to its rename, which succeeds only if the sweep left the temporary
    // alone.
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(LocalFiles::read(target), bytesOf("new"));
    EXPECT_TRUE(temporariesIn(root).empty());
}

TEST_F(LocalFilesTest, theSweepTakesOnlyFilesNamedAsTemporariesOfEndedProcesses) {
    const auto root = folders.root / "storage";
    const std::string ended = std::to_string(endedProcess());
    // The parent is a living process other than the test, so together with the test's own id below
    // both kinds of running writer are covered.
    const std::string running = std::to_string(::getppid());
    // A name is swept only with a leading dot, a hyphenated stem, the id of an ended process and
    // the exact ending .tmp. The stem may itself contain dots, as in .stores-pelk.xml. Each kept
    // name breaks one of these rules: no dot, no hyphen, no id, id 0, an id with a letter, or a
    // wrong or absent ending.
    const struct {
        std::string name;
        bool isRemoved;
    } cases[] = {
        {".PELK-options." + ended + ".tmp", true},
        {"PELK/.progress-PELK_17." + ended + ".tmp", true},
        {".stores-pelk.xml." + ended + ".tmp", true},
        {".PELK-options." + running + ".tmp", false},
        {".PELK-options." + std::to_string(::getpid()) + ".tmp", false},
        {"PELK-options." + ended + ".tmp", false},
        {".options." + ended + ".tmp", false},
        {".PELK-options.tmp", false},
        {".PELK-options.0.tmp", false},
        {".PELK-options.12x.tmp", false},
        {".PELK-options." + ended + ".tmpx", false},
        {".PELK-options." + ended, false},
    };
    for (const auto& c : cases) ASSERT_TRUE(LocalFiles::write(root / c.name, bytesOf("x")));
    // The name fits the pattern in full, but it belongs to a folder, and the sweep takes files
    // only.
    ASSERT_TRUE(LocalFiles::createDirectories(root / (".PELK-folder." + ended + ".tmp")));

    // Three are the rows marked true, one of them a level down in PELK.
    EXPECT_EQ(LocalFiles::sweepStaleTemporaries(root), 3u);
    for (const auto& c : cases) EXPECT_EQ(LocalFiles::exists(root / c.name), !c.isRemoved) << c.name;
    EXPECT_TRUE(LocalFiles::isDirectory(root / (".PELK-folder." + ended + ".tmp")));
    EXPECT_EQ(LocalFiles::sweepStaleTemporaries(folders.root / "missing"), 0u);
}
