/*
 * Reads a group's stage names in document order, along with its name and unlock type, replacing
 * the whole record at once.
 */
#include "game/data/PuzzleGroup.h"

namespace pelk {

bool PuzzleGroup::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != "PuzzleGroup") return false;
    PuzzleGroup read;
    for (const auto& stage : xml.children("Stage")) read.stages.push_back(stage.attributeText("name"));
    read.name = xml.attributeText("name");
    read.unlockType = xml.attributeText("unlockType");
    *this = std::move(read);
    return true;
}

}  // namespace pelk
