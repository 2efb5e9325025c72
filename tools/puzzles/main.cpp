// pelk_puzzles: designs the shipped puzzle set, certifies every gold count and writes the data files.
#include <cstdio>
#include <string>
#include <vector>

#include "Certifier.h"
#include "PuzzleSet.h"
#include "SetWriter.h"

using namespace pelk::tools;

// The stages pass through design, grade, certify and write in that order, and certificates gathers
// one entry per puzzle in stage order. The exit code is 2 on wrong use, 1 when the design yields
// nothing, a count stays uncertified or a write fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelk_puzzles ASSETS_DIR\n");
        return 2;
    }
    auto log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    auto stages = PuzzleSet::design(log);
    if (!stages) return 1;
    SetWriter::grade(*stages);

    std::vector<Certificate> certificates;
    double total = 0;
    bool allCertified = true;
    for (const DesignedStage& stage : *stages) {
        for (const DesignedPuzzle& puzzle : stage.puzzles) {
            // The zero means no time limit, so a slow machine cannot turn a proof into a failure.
            Certificate c = Certifier::certify(puzzle.file, {2'000'000'000, 0});
            total += c.seconds;
            allCertified &= c.certified;
            log(puzzle.file.name + ": " + (c.certified ? "certified" : "NOT certified: " + c.reason) + ", " +
                std::to_string(c.nodes) + " nodes");
            certificates.push_back(c);
        }
    }
    const SetWriter writer(argv[1]);
    // A failed write skips the later ones in this chain, but the certificates are still attempted.
    bool ok = writer.writePuzzles(*stages) && writer.writeStagesAndGroups(*stages) && writer.writeThemesAndSounds();
    ok &= writer.writeCertificates(*stages, certificates, total);
    if (!ok) log("could not write every file");
    return ok && allCertified ? 0 : 1;
}
