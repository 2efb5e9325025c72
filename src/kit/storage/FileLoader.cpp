#include "kit/storage/FileLoader.h"

#include <algorithm>
#include <system_error>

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
    if (!_isOpen) {
        std::error_code error;
        if (std::filesystem::is_directory(_path, error)) return fail("cannot load " + _path.string() + ": it is a folder");
        const auto size = std::filesystem::file_size(_path, error);
        if (error) return fail("cannot load " + _path.string() + ": " + error.message());
        _file.open(_path, std::ios::binary);
        if (!_file) return fail("cannot open " + _path.string());
        _totalBytes = static_cast<std::size_t>(size);
        _bytes.reserve(_totalBytes);
        _isOpen = true;
    }
    const std::size_t offset = _bytes.size();
    _bytes.resize(offset + _request.chunkBytes);
    _file.read(reinterpret_cast<char*>(_bytes.data() + offset), static_cast<std::streamsize>(_request.chunkBytes));
    const auto count = static_cast<std::size_t>(std::max<std::streamsize>(_file.gcount(), 0));
    _bytes.resize(offset + count);
    if (_file.bad()) return fail("cannot read " + _path.string());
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
    if (!_file.eof()) {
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
    if (_file.is_open()) _file.close();
    _bytes.clear();
    _request = Request{};
}

}  // namespace kit
