#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Motifs.h"
#include "PuzzleFile.h"

namespace pelk::tools {

// One designed puzzle with what its design search found.
struct DesignedPuzzle {
    PuzzleFile file;
    int regions = 0;
    int variant = 0;  // which variant of its design was taken
};

// A stage's row of the stage table.
struct StageFields {
    std::string name;
    int order = 0;
    std::string theme;
    int colours = 0;
    std::string group;
    std::optional<std::string> displayName;
};

struct DesignedStage : StageFields {
    std::vector<DesignedPuzzle> puzzles;
};

// The shipped set: the stage table and, for each place, a design and the gold count it must reach. Designing
// tries variants of each design in a fixed order until the solver's optimum equals the target, so the set comes
// out the same on every run. Owned by the generator's main.
class PuzzleSet {
public:
    using Design = std::function<Motifs::Grid(DesignRandom&, int colours)>;

    struct Place {
        std::string title;
        int gold = 0;
        Design design;
    };
    struct StagePlan : StageFields {
        std::vector<Place> places;
    };

    static std::vector<StagePlan> plan();
    // Designs the first stageCount stages (each depends only on those before it); progress lines go to log.
    // Nothing when a place finds no variant of its gold.
    static std::optional<std::vector<DesignedStage>> design(const std::function<void(const std::string&)>& log,
                                                            std::size_t stageCount = SIZE_MAX);
    static std::vector<PuzzleFile> sparePuzzles();
    static PuzzleFile templatePuzzle();
};

}  // namespace pelk::tools
