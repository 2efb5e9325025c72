/*
 * Turns lines of text into rows of booleans, replacing the rows of an earlier read.
 */
#include "game/data/StampData.h"

namespace pelk {

bool StampData::initWithXML(const kit::XmlElement& xml) {
    name = xml.attributeText("name");
    lines.clear();
    for (const auto& line : xml.children("Line")) {
        std::vector<bool> row;
        // "X.X" gives true, false, true; a small "x" counts as empty.
        for (char cell : line.attributeText("data")) row.push_back(cell == 'X');
        lines.push_back(std::move(row));
    }
    return true;
}

}  // namespace pelk
