#pragma once

// What the tests of the program share: a headless run of `pelk` in storage folders of its own, and a pixel's look.
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
};

// One headless run in storage folders of its own, as a first start on a fresh machine unless the folders hold what
// an earlier run left.
inline ProgramRun runPelk(const std::string& arguments, const fs::path& folder, bool isFirstStart = true) {
    if (isFirstStart) fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path errors = folder / "stderr.txt";
    // Mesa's offscreen path leaks a little at exit, outside our code: leak detection would report it.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 PELK_STORAGE_DIR='" + (folder / "storage").string() +
                                "' PELK_CACHE_DIR='" + (folder / "cache").string() + "' PELK_DOCUMENTS_DIR='" +
                                (folder / "documents").string() + "' '" + PELK_PROGRAM + "' " + arguments +
                                " > /dev/null 2> '" + errors.string() + "'";
    ProgramRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// The end of a run's errors, where a failure shows.
inline std::string excerpt(const std::string& errors) {
    return errors.substr(errors.size() > 4000 ? errors.size() - 4000 : 0);
}

}  // namespace pelktest
