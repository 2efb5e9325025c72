#pragma once

#include <cstdint>
#include <string>

#include "PuzzleFile.h"
#include "Solver.h"

namespace pelk::tools {

// What certifying one puzzle showed.
struct Certificate {
    bool certified = false;  // the solution wins in exactly gold moves and gold - 1 is proven impossible
    std::string reason;      // why not, when not
    int regions = 0;
    int gold = 0;
    std::uint64_t nodes = 0;
    double seconds = 0;
};

// Certifies a puzzle's gold count as the proven minimum. Stateless.
class Certifier {
public:
    static Certificate certify(const PuzzleFile& puzzle, const SearchBudget& budget);
};

}  // namespace pelk::tools
