// pelk_solver: prints the optimum of puzzle files, or certifies their gold counts.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Certifier.h"
#include "PuzzleFile.h"
#include "Solver.h"

using namespace pelk::tools;

namespace {

// Returns the exit status for a bad command line, so that main can print the help and leave in one
// statement.
int usage() {
    std::fprintf(stderr,
                 "usage: pelk_solver [--nodes N] [--seconds S] solve|certify FILE...\n"
                 "  solve    prints each puzzle's fewest moves, one solution, nodes and time\n"
                 "  certify  checks each stored solution wins in gold moves and gold - 1 is impossible\n");
    return 2;
}

// Joins the taps with single spaces: x 1, y 2, colour 3 becomes (1, 2, 3). An empty solution gives
// an empty string.
std::string taps(const std::vector<Tap>& solution) {
    std::string text;
    for (const Tap& t : solution) {
        if (!text.empty()) text += ' ';
        text += '(';
        text += std::to_string(t.x);
        text += ", ";
        text += std::to_string(t.y);
        text += ", ";
        text += std::to_string(t.colour);
        text += ')';
    }
    return text;
}

}  // namespace

// Exits with 0 when every file succeeds, 1 when at least one fails and 2 on wrong usage. The same
// budget is handed to each file's search, by default 60 seconds with no node limit.
int main(int argc, char** argv) {
    SearchBudget budget{0, 60};
    int i = 1;
    // Flags come in pairs before the command. For --nodes 500 solve a.txt, i moves from 1 to 3,
    // stops at solve, and the files start at 4. A flag without a value ends the loop too and is
    // then rejected as a command.
    for (; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--nodes") budget.maxNodes = std::strtoull(argv[i + 1], nullptr, 10);
        else if (flag == "--seconds") budget.maxSeconds = std::strtod(argv[i + 1], nullptr);
        else break;
    }
    if (i >= argc) return usage();
    const std::string command = argv[i++];
    if ((command != "solve" && command != "certify") || i >= argc) return usage();

    int failures = 0;
    for (; i < argc; ++i) {
        std::string error;
        const auto puzzle = PuzzleFile::load(argv[i], &error);
        if (!puzzle) {
            // An unreadable file counts as a failure but does not keep the later ones from being
            // processed.
            std::printf("%s: unreadable (%s)\n", argv[i], error.c_str());
            ++failures;
            continue;
        }
        if (command == "solve") {
            Solver solver(puzzle->board());
            const SearchResult result = solver.solveOptimal(budget);
            if (result.outcome == SearchOutcome::Solved) {
                // The node count is cast because %llu needs exactly unsigned long long, which a
                // 64-bit integer type need not be on every platform.
                std::printf("%s: optimum %d, regions %d, nodes %llu, %.3f s\n  %s\n", puzzle->name.c_str(),
                            result.moves, solver.regionCount(), static_cast<unsigned long long>(result.nodes),
                            result.seconds, taps(result.solution).c_str());
            } else {
                std::printf("%s: not solved within the budget, regions %d, nodes %llu, %.3f s\n",
                            puzzle->name.c_str(), solver.regionCount(),
                            static_cast<unsigned long long>(result.nodes), result.seconds);
                ++failures;
            }
        } else {
            const Certificate c = Certifier::certify(*puzzle, budget);
            // The colon before the reason is printed only when certification failed.
            std::printf("%s: %s, gold %d, regions %d, nodes %llu, %.3f s%s%s\n", puzzle->name.c_str(),
                        c.certified ? "certified" : "NOT certified", c.gold, c.regions,
                        static_cast<unsigned long long>(c.nodes), c.seconds, c.certified ? "" : ": ",
                        c.reason.c_str());
            if (!c.certified) ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
