/*
 * Loads a puzzle from its element or fills an empty grid, writes the grid back as digits and
 * resolves the theme. The size must be set before the cells are read or filled, since the cell
 * count is width × height. A puzzle without a theme of its own asks the stage lister by name on
 * each read.
 */
#include "game/data/PuzzleData.h"

#include <cstdint>

#include "game/data/PuzzleLister.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {
// Characters, not bytes: a stray non-ASCII character is one cell without paper, as any other non-digit.
std::vector<int> cellsFromText(const std::string& text) {
    std::vector<int> cells;
    cells.reserve(text.size());
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the top bits 10; skipping them makes a two-byte character
        // count as one cell.
        if ((c & 0xC0) == 0x80) continue;
        cells.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return cells;
}
}  // namespace

bool PuzzleData::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != ELEMENT_NAME) return false;

    name = xml.attributeText("name");
    width = xml.attributeInt("width", 0);
    height = xml.attributeInt("height", 0);
    // An absent attribute keeps the field's present value, which is the default only on a fresh
    // record.
    if (xml.hasAttribute("numColours")) numColours = xml.attributeInt("numColours");
    if (auto theme = xml.attribute("theme")) setTheme(*theme);
    if (xml.hasAttribute("gold")) gold = xml.attributeInt("gold");
    if (xml.hasAttribute("silver")) silver = xml.attributeInt("silver");
    if (xml.hasAttribute("bronze")) bronze = xml.attributeInt("bronze");

    std::vector<int> cells = cellsFromText(xml.attributeText("colours"));
    // A 16 × 10 puzzle needs exactly 160 characters. The product is taken in 64 bits because two
    // large int sizes could overflow.
    if (static_cast<std::int64_t>(cells.size()) != static_cast<std::int64_t>(width) * height) {
        kit::Log::line("data length: " + std::to_string(cells.size()));
        return false;
    }
    _colours = std::move(cells);

    if (auto element = xml.firstChild("Solution")) {
        SolutionData read;
        // Reading into a local keeps a refused solution out of the record; any solution already
        // held then stays.
        if (read.initWithXML(element)) solution = std::move(read);
    }
    return true;
}

bool PuzzleData::initEmpty() {
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    // A product of zero or less gives an empty grid instead of a huge count after the cast.
    _colours.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 1);
    _theme = EMPTY_THEME;
    return true;
}

// The text reads back cell for cell only while every colour is 0 to 9; a 12 would take two
// characters.
std::string PuzzleData::getGridData() const {
    std::string text;
    for (int colour : _colours) text += std::to_string(colour);
    return text;
}

// The puzzle's own theme wins, then that of the stage holding the puzzle, then the default.
std::string PuzzleData::theme() const {
    if (!_theme.empty()) return _theme;
    if (auto stage = PuzzleLister::instance().getStageForPuzzle(name)) return stage->theme;
    return DEFAULT_THEME;
}

}  // namespace pelk
