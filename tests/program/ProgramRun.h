#pragma once

// What the tests of the program share: a headless run of `pelk` in storage folders of its own, and a pixel's look.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern char** environ;

namespace pelktest {

namespace fs = std::filesystem;

// A pixel's look, coarse enough for art drawn with gradients and paper grain.
enum class Look { Yellow, Blue, Red, Green, Cream, Table, Other };

inline Look lookOf(std::uint32_t argb) {
    const int r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
              b = static_cast<int>(argb & 0xFF);
    if (std::max({r, g, b}) < 90 && std::max({r, g, b}) - std::min({r, g, b}) < 30) return Look::Table;
    if (std::min({r, g, b}) > 170) return Look::Cream;
    if (r > 180 && g > 130 && b < 130) return Look::Yellow;
    if (b > r + 40 && b > g) return Look::Blue;
    if (r > g + 70 && r > b + 70) return Look::Red;
    if (g > r + 30 && g > b) return Look::Green;
    return Look::Other;
}

inline const char* nameOf(Look look) {
    switch (look) {
        case Look::Yellow: return "yellow";
        case Look::Blue: return "blue";
        case Look::Red: return "red";
        case Look::Green: return "green";
        case Look::Cream: return "cream";
        case Look::Table: return "table";
        default: return "other";
    }
}

struct ProgramRun {
    int exitCode = -1;
    std::string errors;
    long peakKilobytes = 0;  // the run's maximum resident set
};

// One run of `program` over the storage folders under `folder`, its errors written to `errorsFile` and read back.
// `launcher` goes before the program: variables of its environment, or a command that runs it.
inline ProgramRun runProgramOver(const fs::path& program, const fs::path& folder, const std::string& arguments,
                                 const fs::path& errorsFile, const std::string& launcher = "") {
    fs::create_directories(folder);
    // Mesa's offscreen path leaks a little at exit, outside our code: leak detection would report it. The shell
    // becomes the program, so that the wait reports the program's own peak memory.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 PELK_STORAGE_DIR='" + (folder / "storage").string() +
                                "' PELK_CACHE_DIR='" + (folder / "cache").string() + "' PELK_DOCUMENTS_DIR='" +
                                (folder / "documents").string() + "' exec " + launcher + " '" + program.string() + "' " + arguments +
                                " > /dev/null 2> '" + errorsFile.string() + "'";
    std::string shell = "/bin/sh", flag = "-c", text = command;
    char* argv[] = {shell.data(), flag.data(), text.data(), nullptr};
    ProgramRun run;
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    std::ifstream in(errorsFile);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// One run of `pelk` over the storage folders under `folder`.
inline ProgramRun runPelkOver(const fs::path& folder, const std::string& arguments, const fs::path& errorsFile,
                              const std::string& launcher = "") {
    return runProgramOver(PELK_PROGRAM, folder, arguments, errorsFile, launcher);
}

// One headless run in storage folders of its own, as a first start on a fresh machine unless the folders hold what
// an earlier run left.
inline ProgramRun runPelk(const std::string& arguments, const fs::path& folder, bool isFirstStart = true) {
    if (isFirstStart) fs::remove_all(folder);
    return runPelkOver(folder, arguments, folder / "stderr.txt");
}

// The end of a run's errors, where a failure shows.
inline std::string excerpt(const std::string& errors) {
    return errors.substr(errors.size() > 4000 ? errors.size() - 4000 : 0);
}

}  // namespace pelktest
