#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Guard.h"

namespace kit {

// Loads one whole file in steps on later turns of the run loop, so that a large file does not hold up a frame.
// The run loop owns a load while it runs; the caller may keep the returned pointer to cancel it.
class FileLoader : public Guarded, public std::enable_shared_from_this<FileLoader> {
public:
    static constexpr std::size_t DEFAULT_CHUNK_BYTES = 64 * 1024;

    struct Request {
        std::function<void(LocalFiles::Bytes& bytes)> onComplete;
        std::function<void(const std::string& error)> onFailure;
        // Bytes read so far and the file's size, after every step.
        std::function<void(std::size_t loadedBytes, std::size_t totalBytes)> onProgress;
        // Callbacks are skipped, and the load stops, once the owner is gone.
        Guard owner;
        std::size_t chunkBytes = DEFAULT_CHUNK_BYTES;
        // Taken as LocalFiles::read takes a file: a regular one of at most this many bytes, else a failure.
        std::size_t maxBytes = LocalFiles::DEFAULT_MAX_BYTES;
    };

    // Nothing is called before a later turn, not even the failure of a missing file.
    static std::shared_ptr<FileLoader> load(LocalFiles::Path path, Request request);

    // No callback runs after this.
    void cancel();
    bool isFinished() const { return _isFinished; }
    const LocalFiles::Path& path() const { return _path; }

    FileLoader(LocalFiles::Path path, Request request);

private:
    void schedule();
    void step();
    void fail(const std::string& error);
    void finish();

    LocalFiles::Path _path;
    Request _request;
    int _descriptor = -1;
    LocalFiles::Bytes _bytes;
    std::size_t _totalBytes = 0;
    bool _isFinished = false;
    RunLoop::TimeoutId _pendingStep = 0;
};

}  // namespace kit
