#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"

namespace pelk::tools {

// The tools' own reading and writing of one puzzle file ("PuzzleData" element); independent of the game's reader
// so that each checks the other. Owned by its caller.
struct PuzzleFile {
    std::string name;
    int width = 0;
    int height = 0;
    std::optional<int> numColours;
    std::optional<std::string> theme;
    std::optional<int> gold;
    std::optional<int> silver;
    std::optional<int> bronze;
    std::vector<int> colours;
    std::vector<Tap> solution;

    Board board() const { return Board(width, height, colours); }

    // Nothing on a malformed text; the reason goes to error when given.
    static std::optional<PuzzleFile> parse(std::string_view text, std::string* error = nullptr);
    static std::optional<PuzzleFile> load(const std::string& path, std::string* error = nullptr);
    std::string toXml() const;
};

}  // namespace pelk::tools
