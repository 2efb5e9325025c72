/*
 * Plays taps as flood fills on a row-major grid, where cell (x, y) sits at y * width + x.
 * Replaying and winning are built on tap and isWon, and the text form feeds both the puzzle files
 * and the breadth-first search's set of seen boards.
 */
#include "Board.h"

#include <algorithm>

namespace pelk::tools {

Board::Board(int width, int height, std::vector<int> cells)
    : _width(width), _height(height), _cells(std::move(cells)) {
    // Missing cells become 0 and surplus ones are dropped, so the indexing by width and height
    // holds.
    _cells.resize(static_cast<std::size_t>(std::max(0, width * height)), 0);
}

int Board::highestColour() const {
    int highest = 0;
    for (int c : _cells) highest = std::max(highest, c);
    return highest;
}

bool Board::isWon() const {
    int reference = 0;
    for (int c : _cells) {
        if (c == 0) continue;
        // The first paper cell sets the colour to match; a board without paper therefore counts as
        // won.
        if (reference == 0) reference = c;
        if (c != reference) return false;
    }
    return true;
}

bool Board::tap(const Tap& tap) {
    if (tap.colour <= 0 || tap.x < 0 || tap.y < 0 || tap.x >= _width || tap.y >= _height) return false;
    const int start = tap.y * _width + tap.x;
    const int old = _cells[static_cast<std::size_t>(start)];
    // Refusing the same colour also lets the fill end: a recoloured cell must stop matching old,
    // or it would be pushed again forever.
    if (old == 0 || old == tap.colour) return false;
    std::vector<int> stack{start};
    _cells[static_cast<std::size_t>(start)] = tap.colour;
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        const int x = cell % _width;
        const int y = cell / _width;
        const int neighbours[4][2] = {{x, y + 1}, {x - 1, y}, {x, y - 1}, {x + 1, y}};
        for (const auto& n : neighbours) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= _width || n[1] >= _height) continue;
            const int next = n[1] * _width + n[0];
            if (_cells[static_cast<std::size_t>(next)] != old) continue;
            _cells[static_cast<std::size_t>(next)] = tap.colour;
            stack.push_back(next);
        }
    }
    return true;
}

bool Board::replayWins(const std::vector<Tap>& taps) const {
    Board board = *this;
    for (const Tap& t : taps) {
        if (!board.tap(t)) return false;
    }
    return board.isWon();
}

std::string Board::colourText() const {
    std::string text;
    text.reserve(_cells.size());
    for (int c : _cells) text += static_cast<char>('0' + std::clamp(c, 0, 9));
    return text;
}

}  // namespace pelk::tools
