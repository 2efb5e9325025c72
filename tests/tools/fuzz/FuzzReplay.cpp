// Replays a fuzz target's corpus without the fuzzer: the target's set-up once, then every file of the folders once,
// in name order, through its input function, handed over in a buffer of the input's exact size as the fuzzer hands
// it. A failed check traps and a sanitizer report ends the program, so the file named last is the one that failed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzReplayTargets.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> corpusFiles(int count, char** folders) {
    std::vector<fs::path> files;
    for (int i = 0; i < count; ++i) {
        for (const auto& entry : fs::recursive_directory_iterator(folders[i])) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_FOLDER...\n", argv[0]);
        return 2;
    }
    const std::string_view name = argv[1];
    const auto* target = std::find_if(std::begin(fuzz_replay::TARGETS), std::end(fuzz_replay::TARGETS),
                                      [&](const auto& t) { return t.name == name; });
    if (target == std::end(fuzz_replay::TARGETS)) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    const auto files = corpusFiles(argc - 2, argv + 2);
    // An emptied corpus would replay nothing and pass.
    if (files.empty()) {
        std::fprintf(stderr, "%s: no corpus files\n", argv[1]);
        return 1;
    }
    if (target->initialize) target->initialize(&argc, &argv);
    for (const auto& file : files) {
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), input.get());
        target->testOneInput(input.get(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
