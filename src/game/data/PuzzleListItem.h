#pragma once

#include <memory>
#include <string>

namespace pelk {

class PuzzleData;

// One row of the developer puzzle lists: the name a puzzle is kept under and the puzzle. Made by the stage lister,
// held by the list that shows it.
struct PuzzleListItem {
    std::string text;
    std::shared_ptr<PuzzleData> data;
};

}  // namespace pelk
