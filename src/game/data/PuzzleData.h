#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/SolutionData.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

// One puzzle: its grid of colour indices, the move counts that grade it, its theme and its stored solution.
// Records are shared (std::shared_ptr): the asset manager keeps them by name, models keep the one they play.
class PuzzleData {
public:
    // Every puzzle's grid; the views, the controllers and the resume record index cells of this size.
    static constexpr int GRID_WIDTH = 16;
    static constexpr int GRID_HEIGHT = 10;
    static constexpr int CELL_COUNT = GRID_WIDTH * GRID_HEIGHT;

    static constexpr const char* ELEMENT_NAME = "PuzzleData";
    static constexpr const char* DEFAULT_THEME = "theme5Col";
    static constexpr const char* EMPTY_THEME = "theme9";

    // Reads one "PuzzleData" element. A refused element may leave the fields read before the refusal set.
    bool initWithXML(const kit::XmlElement& xml);
    // A fresh editor grid: every cell colour 1.
    bool initEmpty();
    // The colours as one text of decimal digits, row by row.
    std::string getGridData() const;

    // A copy; the record keeps its own.
    std::vector<int> colours() const { return _colours; }
    void setColours(std::vector<int> colours) { _colours = std::move(colours); }

    // Resolved on every read, so that a puzzle follows its stage unless it names its own theme.
    std::string theme() const;
    void setTheme(std::string theme) { _theme = std::move(theme); }

    std::string name = "empty";
    int width = GRID_WIDTH;
    int height = GRID_HEIGHT;
    int numColours = 4;
    // Cell colours by cell index y × width + x; 0 is a cell without paper.
    std::vector<int> _colours;
    int gold = 0;
    int silver = 0;
    int bronze = 0;
    std::optional<SolutionData> solution;

private:
    // Empty when the puzzle names no theme of its own.
    std::string _theme;
};

}  // namespace pelk
