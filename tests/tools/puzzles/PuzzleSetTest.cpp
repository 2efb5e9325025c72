/*
 * Runs the puzzle generator again and compares the XML it produces, byte for byte, with the files
 * under assets/puzzles. Stages are designed and then graded as a whole list before their puzzles
 * are compared; spare puzzles go straight to the comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PuzzleSet.h"
#include "SetWriter.h"

namespace pelk::tools {
namespace {

// Reads in binary so that line ends count too. A file that cannot be opened gives an empty string,
// which shows up as a mismatch in the caller's comparison.
std::string shipped(const std::string& relativePath) {
    std::ifstream in(std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "puzzles" / relativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole set takes minutes to design; the first four stages (seconds) show that the generator still writes what ships.
TEST(PuzzleSet, designsTheShippedFilesOfTheFirstStagesAgain) {
    auto stages = PuzzleSet::design([](const std::string&) {}, 4);
    ASSERT_TRUE(stages);
    ASSERT_EQ(stages->size(), 4u);
    SetWriter::grade(*stages);
    for (const DesignedStage& stage : *stages) {
        ASSERT_EQ(stage.puzzles.size(), 9u);
        for (const DesignedPuzzle& puzzle : stage.puzzles) {
            EXPECT_EQ(puzzle.file.toXml(), shipped(stage.name + "/" + puzzle.file.name + ".xml")) << puzzle.file.name;
        }
    }
}

TEST(PuzzleSet, writesTheShippedSparePuzzlesAgain) {
    const auto spares = PuzzleSet::sparePuzzles();
    ASSERT_EQ(spares.size(), 14u);
    for (const PuzzleFile& spare : spares) EXPECT_EQ(spare.toXml(), shipped("Levels/" + spare.name + ".xml"));
}

}  // namespace
}  // namespace pelk::tools
