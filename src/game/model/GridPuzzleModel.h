#pragma once

#include "game/model/GridModel.h"

namespace pelk {

// The grid of one attempt at a puzzle: adds the win test and the developer editor's paint. Made by the puzzle
// scene for every puzzle it opens or restarts, and disposed when the next one replaces it.
class GridPuzzleModel : public GridModel {
public:
    bool checkHasWon() override;
    // The win: every cell with paper shows one colour.
    static bool isOneColour(const std::vector<int>& colours);
    // Paints one cell, 0 included (a cell without paper); no fold, no move, no win test.
    bool makeEdit(int x, int y, int colour);
};

}  // namespace pelk
