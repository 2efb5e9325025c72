#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// File operations on local storage. Static. Failures are answered, never thrown: the caller logs them its own way.
class LocalFiles {
public:
    using Path = std::filesystem::path;
    using Bytes = std::vector<std::uint8_t>;

    struct Result {
        bool isOk = true;
        std::string error;
        explicit operator bool() const { return isOk; }
        static Result failure(std::string message) { return {false, std::move(message)}; }
    };

    // Called between the flushed write of the temporary file and its rename; a message makes the write fail
    // there. Tests use it to stand for a full disk or a crash at the worst moment.
    using RenameFault = std::function<std::optional<std::string>(const Path& target)>;

    LocalFiles() = delete;

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);
    // The folder's entries as full paths, in the order the file system gives them (not sorted); empty when the
    // folder cannot be read.
    static std::vector<Path> list(const Path& folder);
    static Result createDirectories(const Path& folder);
    // Deletes a file, or a folder with everything in it.
    static Result remove(const Path& path);

    // What a reader takes when it names no limit of its own; each kind of stored file names a smaller one.
    static constexpr std::size_t DEFAULT_MAX_BYTES = 64 * 1024 * 1024;

    // A regular file only (links followed), opened without blocking and refused above maxBytes: a FIFO would
    // block the game forever and a link to a device would fill its memory. The reason of a refusal goes to error.
    static std::optional<Bytes> read(const Path& path, std::string* error = nullptr,
                                     std::size_t maxBytes = DEFAULT_MAX_BYTES);
    // Opens a file for reading by the same rules: a descriptor the caller closes, with the file's size, or -1.
    static int openToRead(const Path& path, std::size_t maxBytes, std::size_t& size, std::string* error = nullptr);
    // The refusal of a file that grew above maxBytes while it was read.
    static std::string grewAboveLimit(const Path& path, std::size_t maxBytes);
    // Replaces the whole file, creating the folders on its path. The bytes go to a temporary file first, which is
    // flushed and renamed over the target, so a failed write leaves the previous file as it was.
    static Result write(const Path& path, const Bytes& bytes);
    // Where write keeps its temporary file: beside the target's folder, never inside it, so that a listing of
    // that folder never sees a half-written entry.
    static Path temporaryPathFor(const Path& target);
    // Deletes, anywhere below the folder, the temporary files of write whose writing process no longer runs (a
    // save killed before its rename leaves one); a running process's file is never touched. Answers how many went.
    static std::size_t sweepStaleTemporaries(const Path& folder);

    // Returns the previous fault; an empty fault writes normally.
    static RenameFault setRenameFault(RenameFault fault);
};

}  // namespace kit
