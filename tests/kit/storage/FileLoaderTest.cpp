/*
 * Checks that FileLoader reads a file in chunks on later turns of the run loop and reports
 * progress, completion or failure through the callbacks of its request. The tests write small
 * files into a temporary folder, start one or more loads, run a fixed number of turns and compare
 * the trace of callbacks with the expected lines, order included. Cancelling a load, or losing its
 * owner, must silence it from that moment and leave nothing queued.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "TemporaryFolders.h"
#include "../time/ManualClock.h"
#include "kit/storage/FileLoader.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"

namespace {

using kit::FileLoader;
using kit::LocalFiles;

// The file path is built from the temporary root, so it has to be declared after folders. Tests
// create the file themselves when they need it.
class FileLoaderTest : public ::testing::Test {
protected:
    // Records every callback of one load as a line.
    FileLoader::Request recording(std::vector<std::string>& trace, const std::string& name, std::size_t chunk = 4) {
        FileLoader::Request request;
        request.onComplete = [&trace, name](LocalFiles::Bytes& bytes) {
            trace.push_back(name + " complete " + std::string(bytes.begin(), bytes.end()));
        };
        request.onFailure = [&trace, name](const std::string&) { trace.push_back(name + " failed"); };
        request.onProgress = [&trace, name](std::size_t loaded, std::size_t total) {
            trace.push_back(name + " " + std::to_string(loaded) + "/" + std::to_string(total));
        };
        request.chunkBytes = chunk;
        return request;
    }
    void runTurns(int count) {
        // The turns are run whether or not work is pending, so a count above what a load needs
        // also shows that nothing further is called.
        for (int i = 0; i < count; ++i) loop.runDue();
    }

    kittest::TemporaryFolders folders;
    kittest::ManualClock clock;
    kit::RunLoop& loop = clock.loop;
    std::filesystem::path file = folders.root / "data" / "ten";
};

TEST_F(FileLoaderTest, deliversProgressThenTheWholeFileOnLaterTurns) {
    ASSERT_TRUE(LocalFiles::write(file, LocalFiles::Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    std::vector<std::string> trace;
    auto loader = FileLoader::load(file, recording(trace, "a"));
    // Nothing may be called inside load itself: the caller does not hold the returned loader yet.
    EXPECT_TRUE(trace.empty());
    runTurns(1);
    EXPECT_EQ(trace, std::vector<std::string>{"a 4/10"});
    runTurns(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"a 4/10", "a 8/10", "a 10/10", "a complete 0123456789"}));
    EXPECT_TRUE(loader->isFinished());
    EXPECT_FALSE(loop.hasPending());
}

TEST_F(FileLoaderTest, missingFileFailsOnALaterTurnAndLoadsKeepTheirOrder) {
    ASSERT_TRUE(LocalFiles::write(file, LocalFiles::Bytes{'x', 'y'}));
    std::vector<std::string> trace;
    // The returned loaders are dropped here, and the loads still run to their end; a caller needs
    // to keep one just to cancel or query it.
    FileLoader::load(folders.root / "nothing", recording(trace, "missing"));
    FileLoader::load(file, recording(trace, "present"));
    FileLoader::load(folders.root, recording(trace, "folder"));
    EXPECT_TRUE(trace.empty());
    runTurns(3);
    // The completion of the second load comes directly after its last progress line, ahead of the
    // failure of the load started after it.
    EXPECT_EQ(trace, (std::vector<std::string>{"missing failed", "present 2/2", "present complete xy", "folder failed"}));
}

TEST_F(FileLoaderTest, aFifoADeviceOrAFileAboveTheLimitFailsWithoutBlocking) {
    ASSERT_TRUE(LocalFiles::write(file, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    const auto fifo = folders.root / "data" / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a loader
    // that simply opened it would hang the test. mkfifo creates no parent folders; it relies on
    // the data folder that the write above went into.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = folders.root / "data" / "zero";
    // Reading /dev/zero has no end. The link must be judged by what it points to, which is why the
    // expected message speaks of a device.
    std::filesystem::create_symlink("/dev/zero", zero);
    std::vector<std::string> trace;
    std::vector<std::string> errors;
    // The limit of 100 leaves the first two to be refused for their kind, while the regular file
    // of 10 bytes fails on size against a limit of 9. The sizes are spelled as std::size_t so that
    // the three tuples share one type, as the braced list requires.
    for (const auto& [path, name, limit] : {std::tuple{fifo, "fifo", std::size_t{100}},
                                            std::tuple{zero, "zero", std::size_t{100}},
                                            std::tuple{file, "ten", std::size_t{9}}}) {
        auto request = recording(trace, name);
        request.maxBytes = limit;
        // The name is copied into a string of the lambda's own because C++17 does not allow a
        // structured binding to be captured directly.
        request.onFailure = [&trace, &errors, name = std::string(name)](const std::string& error) {
            trace.push_back(name + " failed");
            errors.push_back(error);
        };
        FileLoader::load(path, std::move(request));
    }
    runTurns(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"fifo failed", "zero failed", "ten failed"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"refused " + fifo.string() + ": it is a FIFO, not a regular file",
                                                "refused " + zero.string() + ": it is a device, not a regular file",
                                                "refused " + file.string() + ": 10 bytes, above the 9 it may hold"}));
}

TEST_F(FileLoaderTest, emptyFileCompletesWithNoBytes) {
    ASSERT_TRUE(LocalFiles::write(file, {}));
    std::vector<std::string> trace;
    FileLoader::load(file, recording(trace, "empty"));
    runTurns(2);
    // Even without bytes there is one progress notice, 0/0, before the completion.
    EXPECT_EQ(trace, (std::vector<std::string>{"empty 0/0", "empty complete "}));
}

TEST_F(FileLoaderTest, nothingIsCalledAfterCancelOrOnceTheOwnerIsGone) {
    ASSERT_TRUE(LocalFiles::write(file, LocalFiles::Bytes(10, 'z')));
    std::vector<std::string> trace;
    auto cancelled = FileLoader::load(file, recording(trace, "cancelled"));
    auto owner = std::make_shared<int>(0);
    auto ownedRequest = recording(trace, "owned");
    ownedRequest.owner = kit::Guard(owner);
    FileLoader::load(file, ownedRequest);
    auto selfCancelling = recording(trace, "self");
    // Declared ahead of the callback, which captures it by reference, and filled when load
    // returns. That works because progress arrives on a later turn, when self is no longer null.
    std::shared_ptr<FileLoader> self;
    selfCancelling.onProgress = [&](std::size_t, std::size_t) {
        trace.push_back("self progress");
        self->cancel();
    };
    self = FileLoader::load(file, selfCancelling);

    // One turn gives each of the three loads its first chunk. The third cancels itself from within
    // that notice; the other two are stopped between turns, with 6 of their 10 bytes still to
    // come.
    runTurns(1);
    cancelled->cancel();
    owner.reset();
    runTurns(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"cancelled 4/10", "owned 4/10", "self progress"}));
    EXPECT_FALSE(loop.hasPending());
}

TEST_F(FileLoaderTest, anOwnerGoneDuringTheLastProgressNoticeGetsNoCompletion) {
    ASSERT_TRUE(LocalFiles::write(file, LocalFiles::Bytes{'x', 'y'}));
    std::vector<std::string> trace;
    auto owner = std::make_shared<int>(0);
    auto request = recording(trace, "owned");
    request.owner = kit::Guard(owner);
    // Two bytes fit into one chunk, so this first notice is also the last. Dropping the owner
    // inside it means the guard has to be checked again between the progress call and the
    // completion.
    request.onProgress = [&](std::size_t, std::size_t) {
        trace.push_back("owned progress");
        owner.reset();
    };
    FileLoader::load(file, request);
    runTurns(2);
    EXPECT_EQ(trace, std::vector<std::string>{"owned progress"});
    EXPECT_FALSE(loop.hasPending());
}

}  // namespace
