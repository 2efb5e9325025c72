/*
 * Turns a table of stages and target golds into finished puzzles by trial. For each place,
 * design() seeds a random source from the puzzle's name and a variant number, draws a grid and
 * puts it through ever costlier tests, ending with a solver run whose move count must equal the
 * gold. The first variant to pass is kept and its colours are remembered, so no later place can
 * repeat the grid. Table order therefore matters, as an accepted grid can change what a later
 * place gets. Spare puzzles share the seeding and the colour test but are not solved.
 */
#include "PuzzleSet.h"

#include <set>

#include "Solver.h"

namespace pelk::tools {

namespace {

using Grid = Motifs::Grid;
using Design = PuzzleSet::Design;

// Variants 0 to 599 are tried for a place before design() gives up on the whole set.
constexpr int MAX_VARIANTS = 600;
// Variants with more regions are dropped before the search starts.
constexpr int MAX_REGIONS = 32;
// Node budgets keep the design search the same on every machine; a variant that needs more is passed over.
constexpr std::uint64_t DESIGN_NODES = 4'000'000;
// Applies from gold 9 upwards. Changing either budget can change which variant is the first to
// pass, and so the shipped grids.
constexpr std::uint64_t HARD_DESIGN_NODES = 40'000'000;

// Mixes in one byte at a time, so both the bytes and their order count, and overflow wraps as
// unsigned arithmetic does. Written out here because std::hash may differ between standard
// libraries. Reading through unsigned char keeps bytes above 127 independent of whether char is
// signed.
std::uint64_t seedOf(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// These wrappers fix the direction argument, which the Design signature has no room for.
Design stripesV() { return [](DesignRandom& r, int c) { return Motifs::stripes(r, c, true); }; }
Design stripesH() { return [](DesignRandom& r, int c) { return Motifs::stripes(r, c, false); }; }
Design threadsV() { return [](DesignRandom& r, int c) { return Motifs::threads(r, c, true); }; }
// The designs are captured by value because the returned function is stored in the plan and
// outlives this call.
Design mix(Design a, Design b) {
    return [a, b](DesignRandom& r, int c) {
        // Drawn in separate statements, since C++ leaves the evaluation order of arguments open:
        // calling both inside combined's argument list could swap their draws on another compiler
        // and change the grid.
        const Grid first = a(r, c);
        const Grid second = b(r, c);
        return Motifs::combined(r, first, second);
    };
}

// A design may use fewer colours than its theme only while its gold is below what all colours force.
bool usesEnoughColours(const Grid& grid, int colours, int gold) {
    // A set is sorted, so its first and last entries are the lowest and highest colour; the grid
    // must not be empty. With four colours, a gold of 2 lets a grid use fewer, while a gold of 3
    // or more demands all four.
    std::set<int> used(grid.begin(), grid.end());
    if (*used.begin() < 1 || *used.rbegin() > colours) return false;
    return gold < colours - 1 || static_cast<int>(used.size()) == colours;
}

}  // namespace

// The stage name, the place's position and its title together form the puzzle name, which is also
// the seed. Renaming or moving an entry therefore redraws its puzzle, and may change later ones
// through the check for repeated grids.
std::vector<PuzzleSet::StagePlan> PuzzleSet::plan() {
    const Design box = Motifs::box, diag = Motifs::diagonals, rings = Motifs::rings, diamonds = Motifs::diamonds,
                 circles = Motifs::circles, ribbons = Motifs::ribbons, spiral = Motifs::spiral,
                 loops = Motifs::loops, blocks = Motifs::blocks, mirror = Motifs::mirrored,
                 chevrons = Motifs::chevrons;
    // Ignores both arguments, so every variant is the same grid. It can fill one place only: a
    // second would see each variant refused as a repeat.
    const Design two = [](DesignRandom&, int) { return Motifs::twoSides(1, 2); };
    return {
        {{"A", 1, "theme1_three", 3, "GroupClassic", std::nullopt},
         {{"TwoSides", 1, two}, {"Box", 1, box}, {"Stripes", 2, stripesV()}, {"Bands", 2, stripesH()},
          {"Frame", 3, rings}, {"Steps", 3, diag}, {"Rings", 4, rings}, {"Zigzag", 4, chevrons},
          {"Blocks", 5, blocks}}},
        {{"B", 2, "theme2", 4, "GroupClassic", std::nullopt},
         {{"NewColour", 3, stripesV()}, {"Bands", 3, stripesH()}, {"Diag", 4, diag}, {"Loops", 4, loops},
          {"Chevron", 5, chevrons}, {"Rings", 5, rings}, {"Circles", 6, circles}, {"Steps", 6, diag},
          {"Blocks", 6, blocks}}},
        {{"C", 3, "theme3", 4, "GroupClassic", std::nullopt},
         {{"Rings1", 4, rings}, {"Diamond1", 4, diamonds}, {"Circles1", 5, circles}, {"Rings2", 5, rings},
          {"Diamond2", 6, diamonds}, {"Circles2", 6, circles}, {"Target", 7, mix(rings, circles)},
          {"Gem", 7, mix(diamonds, diag)}, {"Orbit", 8, mix(circles, threadsV())}}},
        {{"D", 4, "theme4", 4, "GroupClassic", std::nullopt},
         {{"Spiral1", 4, spiral}, {"Loops", 5, mix(loops, diag)}, {"Ribbon", 5, ribbons},
          {"Spiral2", 6, mix(spiral, diag)}, {"Weave", 7, mix(ribbons, diag)}, {"Coil", 7, mix(spiral, chevrons)},
          {"Braid", 8, mix(threadsV(), ribbons)}, {"Threads", 8, threadsV()}, {"Knot", 9, mix(threadsV(), loops)}}},
        {{"E", 5, "theme1", 4, "GroupClassic", std::nullopt},
         {{"Mosaic", 7, mix(blocks, diag)}, {"Split", 7, mix(stripesV(), chevrons)}, {"Threads1", 8, threadsV()},
          {"Mirror", 8, mix(threadsV(), mirror)}, {"Lattice", 9, threadsV()},
          {"Prism", 9, mix(threadsV(), diamonds)}, {"Threads2", 10, threadsV()}, {"Loom", 11, threadsV()},
          {"Summit", 12, threadsV()}}},
        {{"5C1", 1, "theme5Col", 5, "GroupPremium", std::string("Five Colours")},
         {{"Diag1", 4, diag}, {"Stripes", 5, stripesV()}, {"Diag2", 5, diag}, {"Rings", 6, rings},
          {"Ribbon", 6, ribbons}, {"Chevron", 7, chevrons}, {"Diamond", 7, mix(diamonds, chevrons)},
          {"Blend", 8, mix(diag, circles)}, {"Threads", 9, threadsV()}}},
        {{"Pat1", 2, "themePat2", 4, "GroupPremium", std::string("Patterns")},
         {{"Blocks1", 4, blocks}, {"Mirror1", 4, mirror}, {"Blocks2", 5, blocks}, {"Mirror2", 5, mix(mirror, blocks)},
          {"Quilt", 6, mix(blocks, mirror)}, {"Tiles", 6, mix(blocks, blocks)},
          {"Tartan", 7, mix(threadsV(), stripesH())}, {"Weave", 8, mix(threadsV(), blocks)},
          {"Threads", 10, threadsV()}}},
        {{"Conv", 1, "themeConv", 5, "GroupPremium", std::string("Convergence")},
         {{"Meet", 6, mix(diag, chevrons)}, {"Focus", 7, mix(rings, diamonds)}, {"Funnel", 7, chevrons},
          {"Vortex", 8, mix(spiral, circles)}, {"Spiral", 8, mix(spiral, threadsV())}, {"Threads1", 9, threadsV()},
          {"Tangle", 10, mix(threadsV(), rings)}, {"Threads2", 11, threadsV()}, {"Crown", 12, threadsV()}}},
    };
}

std::optional<std::vector<DesignedStage>> PuzzleSet::design(const std::function<void(const std::string&)>& log,
                                                            std::size_t stageCount) {
    std::vector<DesignedStage> stages;
    std::set<std::string> grids;
    for (const StagePlan& plan : plan()) {
        // Tested before a stage is begun, so a count of 0 gives an empty list and a count beyond
        // the table designs all of it.
        if (stages.size() >= stageCount) break;
        // Copies just the fields shared by both types; the places stay behind in the plan and the
        // puzzle list starts empty.
        DesignedStage stage{static_cast<const StageFields&>(plan), {}};
        for (std::size_t place = 0; place < plan.places.size(); ++place) {
            const Place& p = plan.places[place];
            const std::string name = "S" + plan.name + "L" + std::to_string(place + 1) + "_" + p.title;
            std::optional<DesignedPuzzle> found;
            for (int variant = 0; variant < MAX_VARIANTS && !found; ++variant) {
                // Each variant has its own seed instead of continuing the last one's draws, so any
                // variant can be redrawn alone from the name and number.
                DesignRandom random(seedOf(name) + static_cast<std::uint64_t>(variant));
                const Grid grid = p.design(random, plan.colours);
                if (!usesEnoughColours(grid, plan.colours, p.gold)) continue;
                const Board board(Motifs::W, Motifs::H, grid);
                // Compares the colours cell by cell as text, so only an identical grid counts as a
                // repeat; a recoloured or mirrored one passes.
                if (grids.count(board.colourText())) continue;
                Solver solver(board);
                // Both tests come before the search to spare its cost: a variant whose lower bound
                // is already above the gold cannot meet it.
                if (solver.regionCount() > MAX_REGIONS || solver.rootLowerBound() > p.gold) continue;
                const std::uint64_t nodes = p.gold >= 9 ? HARD_DESIGN_NODES : DESIGN_NODES;
                SearchResult result = solver.solveOptimal({nodes, 0}, p.gold);
                // A search that ends without a solution rejects the variant, and so does a wrong
                // count: for a gold of 5, a grid solved in 4 moves is passed over.
                if (result.outcome != SearchOutcome::Solved || result.moves != p.gold) continue;
                DesignedPuzzle puzzle;
                puzzle.file.name = name;
                puzzle.file.width = Motifs::W;
                puzzle.file.height = Motifs::H;
                puzzle.file.colours = grid;
                puzzle.file.solution = result.solution;
                puzzle.regions = solver.regionCount();
                puzzle.variant = variant;
                found = std::move(puzzle);
            }
            // One place without a match ends the run, and the stages already designed are
            // discarded with it.
            if (!found) {
                log("no variant of " + name + " reaches gold " + std::to_string(p.gold));
                return std::nullopt;
            }
            if (plan.name == "A" && place == 0) {
                // The tutorial's arrows point between cells 87 and 88: the one move is colour 1 on the right half.
                found->file.solution = {{8, 5, 1}};
            }
            // Recorded only once accepted, so a rejected variant does not block a later place from
            // using the same grid.
            grids.insert(found->file.board().colourText());
            log(name + ": gold " + std::to_string(p.gold) + ", regions " + std::to_string(found->regions) +
                ", variant " + std::to_string(found->variant));
            // Moved from last, after the lines above have read its board, regions and variant.
            stage.puzzles.push_back(std::move(*found));
        }
        stages.push_back(std::move(stage));
    }
    return stages;
}

std::vector<PuzzleFile> PuzzleSet::sparePuzzles() {
    struct Spare {
        std::string name;
        std::string theme;
        Design design;
    };
    // The name is the seed here too: the first two entries share a design and differ only because
    // their names do.
    const std::vector<Spare> spares = {
        {"A 5c rib v 1", "theme5Col", Motifs::ribbons},
        {"A 5c rib v 2", "theme5Col", Motifs::ribbons},
        {"A 5c rib h 1", "theme5Col", Motifs::chevrons},
        {"A 5cloop1", "theme5Col", Motifs::loops},
        {"A 5cloop2", "theme5Col", Motifs::loops},
        {"A 5c diag 1", "theme5Col", Motifs::diagonals},
        {"A 5c ring 1", "theme5Col", Motifs::rings},
        {"A 5c spiral 1", "theme5Col", Motifs::spiral},
        {"A pat block 1", "themePat2", Motifs::blocks},
        {"A pat block 2", "themePat2", Motifs::blocks},
        {"A pat mirror 1", "themePat2", Motifs::mirrored},
        {"A pat loop 1", "themePat2", Motifs::loops},
        {"A pat rib 1", "themePat2", Motifs::ribbons},
        {"A pat diag 1", "themePat2", Motifs::diagonals},
    };
    std::vector<PuzzleFile> files;
    for (const Spare& spare : spares) {
        const int colours = spare.theme == "theme5Col" ? 5 : 4;
        Grid grid;
        // There is no limit on variants, so each design must be able to show all its colours at
        // some point, or this loop would not end.
        for (std::uint64_t variant = 0;; ++variant) {
            DesignRandom random(seedOf(spare.name) + variant);
            grid = spare.design(random, colours);
            // Passing colours as the gold switches off the allowance for fewer colours, so the
            // grid must use every one.
            if (usesEnoughColours(grid, colours, colours)) break;
        }
        PuzzleFile file;
        file.name = spare.name;
        file.width = Motifs::W;
        file.height = Motifs::H;
        file.numColours = 4;
        file.theme = spare.theme;
        file.colours = grid;
        files.push_back(std::move(file));
    }
    return files;
}

PuzzleFile PuzzleSet::templatePuzzle() {
    PuzzleFile file;
    file.name = "!NewLevel";
    file.width = Motifs::W;
    file.height = Motifs::H;
    // Must be set, as SetWriter::writePuzzles dereferences it without a check.
    file.numColours = 4;
    file.colours.assign(static_cast<std::size_t>(Motifs::W * Motifs::H), 1);
    return file;
}

}  // namespace pelk::tools
