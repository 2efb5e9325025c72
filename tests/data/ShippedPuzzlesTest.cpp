/*
 * Checks the puzzle documents under assets/puzzles against the stage table, the tools' own parser,
 * the game's grid model and the recorded search certificates. The puzzles are loaded once into a
 * shared list, and a puzzle counts as staged when its folder carries the name of a stage. Later
 * tests read the parsed record without checking it for null, so they lean on the first test's
 * finding that each file parses. The play-through also drives the process-wide juggler and random
 * source, which it sets up before its loop and resets afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Certifier.h"
#include "PuzzleFile.h"
#include "ShippedDataSupport.h"
#include "game/data/PuzzleData.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GridPuzzleModel.h"
#include "kit/anim/Juggler.h"
#include "kit/util/Random.h"

namespace pelk::test {
namespace {

// One puzzle document in both forms: the parsed record, null when the game's reader refused it,
// and the raw text, which shows whether an attribute was written at all.
struct ShippedPuzzle {
    std::filesystem::path path;
    std::string folder;  // the folder under assets/puzzles, empty for the top
    std::shared_ptr<PuzzleData> record;
    std::string text;
};

// The list is built on the first call and stays constant after that, so pointers into it, such as
// those staged() hands out, remain valid until the program ends.
const std::vector<ShippedPuzzle>& shippedPuzzles() {
    static const std::vector<ShippedPuzzle> puzzles = [] {
        std::vector<ShippedPuzzle> found;
        for (const ShippedFile& file : shippedFiles("puzzles")) {
            // Stage, group and completion records share this folder and are passed over. A puzzle
            // document too broken to parse as XML is dropped here too, and shows up as a wrong
            // total in the first test.
            if (!file.document.isValid() || file.document.root().localName() != "PuzzleData") continue;
            auto record = std::make_shared<PuzzleData>();
            // A refused puzzle stays in the list with a null record, so that the first test can
            // report its path.
            if (!record->initWithXML(file.document.root())) record.reset();
            // A file directly in puzzles gives the relative path ".", stored as an empty folder;
            // one in puzzles/A gives "A".
            const auto relative = std::filesystem::relative(file.path.parent_path(), assetsDir() / "puzzles");
            found.push_back({file.path, relative == "." ? "" : relative.string(), record, readText(file.path)});
        }
        return found;
    }();
    return puzzles;
}

// The map keeps addresses of table rows, not copies, so it is usable only while the table behind
// stageTable() lives.
std::map<std::string, const StageRow*> stagesByName() {
    std::map<std::string, const StageRow*> rows;
    for (const StageRow& row : stageTable()) rows[row.name] = &row;
    return rows;
}

// Joins puzzles to stages by folder name alone, which leaves out the spares in Levels and the
// template at the top.
std::vector<const ShippedPuzzle*> staged() {
    std::vector<const ShippedPuzzle*> found;
    const auto stages = stagesByName();
    for (const auto& puzzle : shippedPuzzles()) {
        if (stages.count(puzzle.folder)) found.push_back(&puzzle);
    }
    return found;
}

TEST(ShippedPuzzles, everyFileParsesWithTheGameReaderAndAgreesWithTheToolsReader) {
    const auto& puzzles = shippedPuzzles();
    // The total is 8 stages of 9 puzzles, 14 spares and 1 template: 72 + 14 + 1 = 87.
    ASSERT_EQ(puzzles.size(), 87u);
    std::set<std::string> names;
    for (const auto& puzzle : puzzles) {
        ASSERT_TRUE(puzzle.record) << puzzle.path;
        EXPECT_TRUE(names.insert(puzzle.record->name).second) << "two puzzles named " << puzzle.record->name;
        const auto tools = pelk::tools::PuzzleFile::parse(puzzle.text);
        ASSERT_TRUE(tools) << puzzle.path;
        EXPECT_EQ(tools->name, puzzle.record->name);
        EXPECT_EQ(tools->colours, puzzle.record->_colours) << puzzle.path;
        // The tools keep a missing gold as an empty optional, so a file without one agrees only if
        // the game's record holds 0.
        EXPECT_EQ(tools->gold.value_or(0), puzzle.record->gold) << puzzle.path;
        // File base names follow the record's name, less the "!" that is no name character.
        std::string base = puzzle.record->name;
        std::erase(base, '!');
        EXPECT_EQ(puzzle.path.stem().string(), base);
    }
}

TEST(ShippedPuzzles, stagedPuzzlesFollowTheirStageAndTheGradingRules) {
    const auto stages = stagesByName();
    std::map<std::string, std::vector<const PuzzleData*>> byStage;
    std::map<std::string, int> highest;
    int wideBronze = 0;
    int namingTheirTheme = 0;
    for (const ShippedPuzzle* puzzle : staged()) {
        const PuzzleData& p = *puzzle->record;
        const StageRow& stage = *stages.at(puzzle->folder);
        byStage[stage.name].push_back(&p);
        SCOPED_TRACE(p.name);
        // regex_match must cover the whole name: stage 5C1 accepts S5C1L1_Diag1, while a space or
        // a level of two digits is refused.
        EXPECT_TRUE(std::regex_match(p.name, std::regex("S" + stage.name + "L[1-9]_[A-Za-z0-9]+")));
        EXPECT_EQ(p.width, 16);
        EXPECT_EQ(p.height, 10);
        EXPECT_EQ(p.numColours, 4);
        ASSERT_EQ(p._colours.size(), 160u);
        for (int c : p._colours) {
            EXPECT_GE(c, 1);
            EXPECT_LE(c, stage.colours);
            // Indexing creates a missing entry as 0, so the first cell of a stage sets its
            // starting maximum.
            highest[stage.name] = std::max(highest[stage.name], c);
        }
        EXPECT_GE(p.gold, 1);
        EXPECT_EQ(p.silver, p.gold + 1);
        // With gold 3, silver must be 4 and bronze 5 or 6. The wider step is counted, and the
        // total after the loop pins how many puzzles use it.
        EXPECT_TRUE(p.bronze == p.silver + 1 || p.bronze == p.silver + 2);
        wideBronze += p.bronze == p.silver + 2;
        ASSERT_TRUE(p.solution);
        EXPECT_EQ(static_cast<int>(p.solution->turns.size()), p.gold);
        // The raw text decides whether the theme is compared, so only a puzzle that writes one
        // itself is held to its stage's theme here.
        if (puzzle->text.find("theme=") != std::string::npos) {
            ++namingTheirTheme;
            EXPECT_EQ(p.theme(), stage.theme);
        }
    }
    EXPECT_EQ(wideBronze, 2);
    EXPECT_EQ(namingTheirTheme, 1);
    ASSERT_EQ(byStage.size(), stageTable().size());
    for (const StageRow& stage : stageTable()) {
        SCOPED_TRACE(stage.name);
        // The loop above only bounds the colours from above; equality here demands that some cell
        // in the stage really uses the highest one.
        EXPECT_EQ(highest[stage.name], stage.colours);
        auto& puzzles = byStage[stage.name];
        ASSERT_EQ(puzzles.size(), 9u);
        // Sorting by name gives level order because the names share a prefix up to a single digit.
        // Level i + 1 must then sit at index i, which rules out gaps and repeated levels; a level
        // 10 would sort before level 2.
        std::sort(puzzles.begin(), puzzles.end(), [](auto* a, auto* b) { return a->name < b->name; });
        for (std::size_t i = 0; i < puzzles.size(); ++i) {
            // rfind from position 0 can match only at the start, so this is a prefix test: index 0
            // of stage A needs "SAL1_".
            EXPECT_EQ(puzzles[i]->name.rfind("S" + stage.name + "L" + std::to_string(i + 1) + "_", 0), 0u);
            if (i > 0) {
                EXPECT_GE(puzzles[i]->gold, puzzles[i - 1]->gold) << "harder within the stage";
            }
        }
    }
}

TEST(ShippedPuzzles, theTutorialIsTwoHalvesWonByColourOneOnTheRight) {
    const ShippedPuzzle* tutorial = nullptr;
    for (const auto& p : shippedPuzzles())
        if (p.record->name == "SAL1_TwoSides") tutorial = &p;
    ASSERT_TRUE(tutorial);
    const PuzzleData& p = *tutorial->record;
    // Cells run row by row, 16 to a row, so index 8 is the first cell of the right half in the top
    // row.
    const int right = p._colours[8];
    EXPECT_NE(right, 1);
    // The remainder by 16 is the column: cell 16 is column 0 and belongs to the left, cell 24 is
    // column 8 and belongs to the right.
    for (int cell = 0; cell < 160; ++cell) EXPECT_EQ(p._colours[static_cast<std::size_t>(cell)], cell % 16 < 8 ? 1 : right);
    EXPECT_EQ(p.gold, 1);
    ASSERT_TRUE(p.solution);
    ASSERT_EQ(p.solution->turns.size(), 1u);
    EXPECT_GE(p.solution->turns[0].x, 8);
    EXPECT_EQ(p.solution->turns[0].colour, 1);
}

TEST(ShippedPuzzles, spareAndTemplatePuzzlesStandOutsideTheStages) {
    int spares = 0;
    int templates = 0;
    for (const auto& puzzle : shippedPuzzles()) {
        const PuzzleData& p = *puzzle.record;
        SCOPED_TRACE(p.name);
        if (puzzle.folder == "Levels") {
            ++spares;
            EXPECT_NE(p.name.find(' '), std::string::npos);
            EXPECT_TRUE(p.theme() == "theme5Col" || p.theme() == "themePat2");
            const int colours = p.theme() == "theme5Col" ? 5 : 4;
            for (int c : p._colours) {
                EXPECT_GE(c, 1);
                EXPECT_LE(c, colours);
            }
            // Searching the text rather than the record also catches a grade that is written out
            // as zero.
            for (const char* absent : {"gold=", "silver=", "bronze=", "<Solution"}) {
                EXPECT_EQ(puzzle.text.find(absent), std::string::npos) << absent;
            }
        } else if (puzzle.folder.empty()) {
            ++templates;
            EXPECT_EQ(p.name, "!NewLevel");
            EXPECT_EQ(std::set<int>(p._colours.begin(), p._colours.end()).size(), 1u);
            ASSERT_TRUE(p.solution);
            ASSERT_EQ(p.solution->turns.size(), 6u);
            for (const auto& turn : p.solution->turns) {
                EXPECT_EQ(turn.x, 0);
                EXPECT_EQ(turn.y, 0);
            }
            // No x is written anywhere in the template, so the zeros found in its turns are what
            // the reader gives for a missing attribute.
            EXPECT_EQ(puzzle.text.find(" x="), std::string::npos);
        }
    }
    EXPECT_EQ(spares, 14);
    EXPECT_EQ(templates, 1);
}

// Plays every stored solution through the game's grid model, the clock driven by hand in frames, waiting for each
// move's folds to end before the next tap, as a player following the hints would.
TEST(ShippedPuzzles, everyStoredSolutionWinsThroughTheGridModelInExactlyGoldMoves) {
    // The juggler is shared by the whole process; emptying it first keeps animations left by
    // earlier tests off this clock.
    kit::Juggler::instance().purge();
    kit::Random::setSource([] { return 0.5; });
    const double frame = 1.0 / 60;
    for (const ShippedPuzzle* puzzle : staged()) {
        const PuzzleData& p = *puzzle->record;
        SCOPED_TRACE(p.name);
        auto model = std::make_shared<GridPuzzleModel>();
        model->initWithData(puzzle->record);
        int completions = 0;
        const auto listener = kit::Listener::fromFunction([&completions](kit::Event&) { ++completions; });
        model->addEventListener(PuzzleGridMVEvent::IS_COMPLETE, listener);
        int moves = 0;
        for (const TurnData& turn : p.solution->turns) {
            // Together with the count of moves below, this places the win on the last stored turn:
            // an earlier win stops the test here.
            ASSERT_FALSE(model->isWon) << "won before move " << turn.turnNumber;
            ASSERT_TRUE(model->takeTurn(static_cast<int>(turn.x), static_cast<int>(turn.y), static_cast<int>(turn.colour)))
                << "move " << turn.turnNumber << " refused";
            ++moves;
            // Waits while folds run, and for at least 12 frames (0.2 seconds) as long as the
            // puzzle is not won, even if no transition is reported yet. The cap of 600 frames, 10
            // seconds of game time, turns a fold that does not end into a failure instead of a
            // hang.
            for (int f = 0; f < 600 && (model->isTransitioning() || (!model->isWon && f < 12)); ++f) {
                kit::Juggler::instance().advanceTime(frame);
            }
        }
        // Half a second more lets late events arrive, so a second completion would be counted as
        // well.
        for (int f = 0; f < 30; ++f) kit::Juggler::instance().advanceTime(frame);
        EXPECT_TRUE(model->isWon);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(moves, p.gold);
        model->dispose();
        kit::Juggler::instance().purge();
    }
    kit::Random::setSource({});
}

struct RecordedCertificate {
    int regions = 0;
    int gold = 0;
    std::uint64_t nodes = 0;
    bool certified = false;
};

// Reads the Markdown table by pattern, keyed by the puzzle name in the second column. Headings and
// malformed rows are skipped without a word and a repeated name overwrites the earlier row, so the
// caller must check the number of rows.
std::map<std::string, RecordedCertificate> recordedCertificates() {
    std::map<std::string, RecordedCertificate> rows;
    std::istringstream text(readText(assetsDir() / "puzzles" / "CERTIFICATES.md"));
    const std::regex row(R"(\| (\w+) \| (\w+) \| (\d+) \| (\d+) \| (\d+) \| [0-9.]+ \| (.*) \|)");
    for (std::string line; std::getline(text, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        rows[m[2]] = {std::stoi(m[3]), std::stoi(m[4]), std::stoull(m[5]), m[6] == "certified"};
    }
    return rows;
}

// Searches that the certificates show to be short run here again and must repeat their node counts exactly; one
// that would take minutes under the sanitizers is taken from the certificates, which one command rewrites. Today
// every search is short: the whole set takes under a minute here. One test per stage, so that they run side by side.
class ShippedStageCertificates : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedStageCertificates, everyGoldIsCertifiedAsTheFewestMovesThatWin) {
    // Puzzles with a larger recorded node count skip the fresh search but still have their gold,
    // verdict and replay checked.
    constexpr std::uint64_t CI_NODES = 6'000'000;
    const auto recorded = recordedCertificates();
    ASSERT_EQ(recorded.size(), 72u);
    int checked = 0;
    for (const ShippedPuzzle* puzzle : staged()) {
        if (puzzle->folder != GetParam()) continue;
        ++checked;
        const PuzzleData& p = *puzzle->record;
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(recorded.count(p.name));
        const RecordedCertificate& r = recorded.at(p.name);
        EXPECT_TRUE(r.certified);
        EXPECT_EQ(r.gold, p.gold);
        const auto file = pelk::tools::PuzzleFile::parse(puzzle->text);
        ASSERT_TRUE(file);
        // Replays the solution on the tools' board, a second judge beside the game's grid model
        // used above.
        EXPECT_TRUE(file->board().replayWins(file->solution));
        if (r.nodes > CI_NODES) continue;
        // The figure passed is one above the largest recorded count that gets this far, so a
        // search that repeats its record stays below it.
        const pelk::tools::Certificate c = pelk::tools::Certifier::certify(*file, {CI_NODES + 1, 0});
        EXPECT_TRUE(c.certified) << c.reason;
        EXPECT_EQ(c.regions, r.regions);
        EXPECT_EQ(c.nodes, r.nodes);
    }
    // Without this count, a parameter that matches no folder would pass with nothing checked.
    EXPECT_EQ(checked, 9);
}

// The stage names are repeated by hand, so a stage added to the table needs an entry here to have
// its certificates checked.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageCertificates,
                         ::testing::Values("A", "B", "C", "D", "E", "5C1", "Pat1", "Conv"),
                         [](const auto& info) { return "S" + info.param; });

}  // namespace
}  // namespace pelk::test
