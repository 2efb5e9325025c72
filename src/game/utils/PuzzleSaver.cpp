/*
 * Turns a puzzle into one XML element and passes the text, with the puzzle's name, to the
 * installed platform, whose answer is returned unchanged.
 */
#include "game/utils/PuzzleSaver.h"

#include "game/Platform.h"
#include "game/data/PuzzleData.h"
#include "kit/xml/XmlWriter.h"

namespace pelk {

bool PuzzleSaver::savePuzzle(const PuzzleData& puzzle) {
    Platform* platform = Platform::instance();
    if (!platform) return false;
    return platform->savePuzzletoFile(toXML(puzzle), puzzle.name);
}

std::string PuzzleSaver::toXML(const PuzzleData& puzzle) {
    kit::XmlWriter element(PuzzleData::ELEMENT_NAME);
    // The size goes beside the grid because VandrelAssetManager::buildPuzzle checks both on
    // loading.
    element.setAttribute("name", puzzle.name)
        .setAttribute("width", std::to_string(puzzle.width))
        .setAttribute("height", std::to_string(puzzle.height))
        .setAttribute("numColours", std::to_string(puzzle.numColours))
        .setAttribute("theme", puzzle.theme())
        .setAttribute("colours", puzzle.getGridData());
    return element.toString();
}

}  // namespace pelk
