#include "kit/storage/FileLoader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kit {

std::shared_ptr<FileLoader> FileLoader::load(LocalFiles::Path path, Request request) {
    auto loader = std::make_shared<FileLoader>(std::move(path), std::move(request));
    loader->schedule();
    return loader;
}

FileLoader::FileLoader(LocalFiles::Path path, Request request) : _path(std::move(path)), _request(std::move(request)) {
    if (_request.chunkBytes == 0) _request.chunkBytes = DEFAULT_CHUNK_BYTES;
}

void FileLoader::cancel() {
    if (_pendingStep != 0) RunLoop::instance().clearTimeout(_pendingStep);
    finish();
}

void FileLoader::schedule() {
    // The queued call keeps the load alive between steps; the owner's guard stops it when the owner goes.
    _pendingStep = RunLoop::instance().post([self = shared_from_this()] { self->step(); }, _request.owner);
}

void FileLoader::step() {
    _pendingStep = 0;
    if (_isFinished) return;
    if (_descriptor < 0) {
        std::string error;
        _descriptor = LocalFiles::openToRead(_path, _request.maxBytes, _totalBytes, &error);
        if (_descriptor < 0) return fail(error);
        _bytes.reserve(_totalBytes);
    }
    const std::size_t offset = _bytes.size();
    _bytes.resize(offset + _request.chunkBytes);
    ssize_t count = 0;
    do {
        count = ::read(_descriptor, _bytes.data() + offset, _request.chunkBytes);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return fail("cannot read " + _path.string() + ": " + std::strerror(errno));
    _bytes.resize(offset + static_cast<std::size_t>(count));
    // A regular file answers a short read only at its end.
    const bool isAtEnd = static_cast<std::size_t>(count) < _request.chunkBytes;
    if (_bytes.size() > _request.maxBytes) return fail(LocalFiles::grewAboveLimit(_path, _request.maxBytes));
    // A file that grew while it loads reports its new length rather than a fraction above one.
    _totalBytes = std::max(_totalBytes, _bytes.size());
    if (_request.onProgress) {
        // Held here so that a cancel from inside the callback does not destroy it while it runs.
        auto onProgress = std::move(_request.onProgress);
        onProgress(_bytes.size(), _totalBytes);
        if (_isFinished) return;
        _request.onProgress = std::move(onProgress);
        // The notice may have ended the owner, and the completion would then run on what is gone.
        if (!_request.owner.isAlive()) return finish();
    }
    if (!isAtEnd) {
        schedule();
        return;
    }
    auto onComplete = std::move(_request.onComplete);
    LocalFiles::Bytes bytes = std::move(_bytes);
    finish();
    if (onComplete) onComplete(bytes);
}

void FileLoader::fail(const std::string& error) {
    auto onFailure = std::move(_request.onFailure);
    finish();
    if (onFailure) onFailure(error);
}

void FileLoader::finish() {
    _isFinished = true;
    if (_descriptor >= 0) ::close(_descriptor);
    _descriptor = -1;
    _bytes.clear();
    _request = Request{};
}

}  // namespace kit
