/*
 * Reads, writes, lists and deletes local files, reporting failures as results or error texts
 * instead of throwing file system errors. Reading checks a file's kind and size before and after
 * opening it, and holds the bytes to the limit as they arrive. Writing fills a temporary file
 * outside the target's folder, flushes it to the disk and renames it over the target, so the
 * target holds either its old content or the whole new one. A process that dies in between leaves
 * its temporary behind; the sweep finds these by the process id in their names, so the naming and
 * its parser must change together.
 */
#include "kit/storage/LocalFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

namespace kit {

namespace {

namespace fs = std::filesystem;

// One hook for the whole process, empty unless setRenameFault has filled it.
LocalFiles::RenameFault& renameFault() {
    static LocalFiles::RenameFault fault;
    return fault;
}

struct FileCloser {
    // Drops the result of fclose, which suits the failure paths; the path to success closes by
    // hand to see it.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads errno, so it must be called straight after the failed call, before anything else can
// change it.
std::string errnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

LocalFiles::Result writeTemporary(const fs::path& temporary, const LocalFiles::Bytes& bytes) {
    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file) return LocalFiles::Result::failure(errnoText("cannot create", temporary));
    // An empty file skips fwrite, whose count of 0 would tell nothing and whose data pointer may
    // be null.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return LocalFiles::Result::failure(errnoText("cannot write", temporary));
    }
    // Two stages: fflush hands the C library's buffer to the system, fsync waits until the system
    // has stored it. Without this, a crash after the rename could leave the target's name on
    // incomplete content.
    if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0) {
        return LocalFiles::Result::failure(errnoText("cannot flush", temporary));
    }
    // Released first so that the file is not closed a second time on return. The close is checked
    // because it can still report a write error.
    std::FILE* raw = file.release();
    if (std::fclose(raw) != 0) return LocalFiles::Result::failure(errnoText("cannot close", temporary));
    return {};
}

}  // namespace

bool LocalFiles::exists(const Path& path) {
    std::error_code error;
    // With an error code this overload does not throw; a path whose status cannot be had counts as
    // absent.
    return fs::exists(path, error);
}

bool LocalFiles::isDirectory(const Path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<LocalFiles::Path> LocalFiles::list(const Path& folder) {
    std::vector<Path> entries;
    std::error_code error;
    // Stepped by hand because a range-for would throw when a step fails. A missing folder gives an
    // empty list, and an error midway ends it with the entries found so far, in no particular
    // order.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    return entries;
}

LocalFiles::Result LocalFiles::createDirectories(const Path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Result::failure("cannot create " + folder.string() + ": " + error.message());
    return {};
}

LocalFiles::Result LocalFiles::remove(const Path& path) {
    std::error_code error;
    // Takes a folder with all it holds. A path that does not exist removes 0 entries without an
    // error, so it counts as success.
    if (fs::remove_all(path, error) == static_cast<std::uintmax_t>(-1) || error) {
        return Result::failure("cannot delete " + path.string() + ": " + error.message());
    }
    return {};
}

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// Why a file of this status may not be read, or nothing.
std::optional<std::string> refusal(const struct stat& status, std::size_t maxBytes) {
    if (!S_ISREG(status.st_mode)) return std::string("it is ") + kindOf(status.st_mode) + ", not a regular file";
    // The limit itself is allowed: with a maximum of 100, a file of 100 bytes passes and one of
    // 101 is refused.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return std::to_string(status.st_size) + " bytes, above the " + std::to_string(maxBytes) + " it may hold";
    }
    return std::nullopt;
}

}  // namespace

int LocalFiles::openToRead(const Path& path, std::size_t maxBytes, std::size_t& size, std::string* error) {
    struct stat status {};
    // Looked at before opening: opening a device may already do something.
    if (::stat(path.c_str(), &status) != 0) {
        if (error) *error = errnoText("cannot open", path);
        return -1;
    }
    if (auto refused = refusal(status, maxBytes)) {
        if (error) *error = "refused " + path.string() + ": " + *refused;
        return -1;
    }
    // Should a FIFO or terminal now stand at the path, O_NONBLOCK keeps the open from waiting for
    // a writer and O_NOCTTY keeps the terminal from becoming the process's controlling one.
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (error) *error = errnoText("cannot open", path);
        return -1;
    }
    // The entry may have been swapped between the look and the open.
    const auto refusedNow = ::fstat(descriptor, &status) == 0 ? refusal(status, maxBytes) : "it changed";
    if (refusedNow) {
        if (error) *error = "refused " + path.string() + ": " + *refusedNow;
        ::close(descriptor);
        return -1;
    }
    // The size comes from the opened file, not from the first look. The descriptor now belongs to
    // the caller, who must close it.
    size = static_cast<std::size_t>(status.st_size);
    return descriptor;
}

std::string LocalFiles::grewAboveLimit(const Path& path, std::size_t maxBytes) {
    return "refused " + path.string() + ": above the " + std::to_string(maxBytes) + " bytes it may hold";
}

std::optional<LocalFiles::Bytes> LocalFiles::read(const Path& path, std::string* error, std::size_t maxBytes) {
    std::size_t size = 0;
    const int descriptor = openToRead(path, maxBytes, size, error);
    if (descriptor < 0) return std::nullopt;
    Bytes bytes;
    // The size only saves reallocations; the loop reads until the system reports the end, so a
    // file that shrank or grew is still read as it is.
    bytes.reserve(size);
    std::uint8_t chunk[16384];
    while (true) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        // A signal cut the call short before any byte came, so it is simply repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            if (error) *error = errnoText("cannot read", path);
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + count);
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > maxBytes) {
            if (error) *error = grewAboveLimit(path, maxBytes);
            ::close(descriptor);
            return std::nullopt;
        }
    }
    ::close(descriptor);
    return bytes;
}

namespace {

constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";

// The process that wrote a temporary file of ours: "." folder "-" name "." pid ".tmp". None for any other name.
std::optional<pid_t> writerOf(const fs::path& file) {
    const std::string name = file.filename().string();
    // The shortest name that fits has 8 characters, ".-.1.tmp". The length test comes first
    // because the subtraction after it would wrap around on a shorter name.
    if (name.size() <= TEMPORARY_SUFFIX.size() + 3 || name.front() != '.' ||
        name.compare(name.size() - TEMPORARY_SUFFIX.size(), TEMPORARY_SUFFIX.size(), TEMPORARY_SUFFIX) != 0) {
        return std::nullopt;
    }
    const std::string stem = name.substr(0, name.size() - TEMPORARY_SUFFIX.size());
    const auto dot = stem.rfind('.');
    // For ".stores-scores.xml.4321.tmp" the last dot of the stem stands before 4321. A stem
    // without a hyphen is refused here too, since npos is greater than any position.
    if (dot == std::string::npos || dot == 0 || stem.find('-') > dot) return std::nullopt;
    const std::string digits = stem.substr(dot + 1);
    // At most 9 digits, so the value stays below 2^31 and the conversion cannot overflow.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // 0 would ask about our own process group.
    if (pid <= 0) return std::nullopt;
    return pid;
}

// A process we may not signal still runs.
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::size_t LocalFiles::sweepStaleTemporaries(const Path& folder) {
    // Collected first and deleted after the walk, so that the folder does not change under the
    // iterator.
    std::vector<fs::path> stale;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        // Files of this process are kept, as it is running and may be about to rename them. If
        // another process has since been given the same id, the file stays until a sweep finds
        // that id free.
        if (auto pid = writerOf(it->path()); pid && !isRunning(*pid)) stale.push_back(it->path());
    }
    std::size_t removed = 0;
    for (const auto& file : stale) {
        std::error_code ignored;
        removed += fs::remove(file, ignored) ? 1 : 0;
    }
    return removed;
}

LocalFiles::Path LocalFiles::temporaryPathFor(const Path& target) {
    const Path folder = target.parent_path();
    // The parent's parent lies on the same file system, so the rename stays atomic.
    const Path home = folder.has_relative_path() ? folder.parent_path() : folder;
    // Appended piece by piece: GCC 12 warns, wrongly, of an overlapping copy in `"." + string`.
    std::string name = ".";
    // For /data/stores/a.xml and process 4321 this gives /data/.stores-a.xml.4321.tmp. The
    // folder's name is part of it because sibling folders share this place: stores/a.xml and
    // saves/a.xml must not use one temporary.
    name.append(folder.filename().string()).append("-").append(target.filename().string()).append(".");
    name.append(std::to_string(::getpid())).append(TEMPORARY_SUFFIX);
    return home / name;
}

LocalFiles::Result LocalFiles::write(const Path& path, const Bytes& bytes) {
    // Refused before anything is created, so no temporary is written for a rename that could not
    // succeed.
    if (isDirectory(path)) return Result::failure("cannot write " + path.string() + ": it is a folder");
    if (auto made = createDirectories(path.parent_path()); !made) return made;
    const Path temporary = temporaryPathFor(path);
    Result written = writeTemporary(temporary, bytes);
    if (written) {
        // Asked once the temporary is complete, so a fault it returns takes the same path as a
        // failed rename: the target keeps its content and the temporary is removed.
        if (renameFault()) {
            if (auto fault = renameFault()(path)) written = Result::failure(*fault);
        }
    }
    if (written) {
        std::error_code error;
        // Replaces an existing target in one step; a reader that already has the old file open
        // goes on reading the old content.
        fs::rename(temporary, path, error);
        if (error) written = Result::failure("cannot replace " + path.string() + ": " + error.message());
    }
    if (!written) {
        std::error_code ignored;
        // Its own error is ignored, so the caller gets the first failure; there may be no
        // temporary at all if creating it failed.
        fs::remove(temporary, ignored);
    }
    return written;
}

LocalFiles::RenameFault LocalFiles::setRenameFault(RenameFault fault) {
    // The previous hook is handed back so that the caller can restore it; an empty one lets
    // renames go ahead again.
    auto previous = std::move(renameFault());
    renameFault() = std::move(fault);
    return previous;
}

}  // namespace kit
