/*
 * Collects stage names in document order; reading another element adds to them, repeats included.
 */
#include "game/data/CompletionData.h"

namespace pelk {

bool CompletionData::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != "CompletionData") return false;
    // Built in a copy, so a failure midway leaves the held list untouched.
    std::vector<std::string> names = stageNames;
    for (const auto& stage : xml.firstChild("Stages").children("Stage")) names.push_back(stage.attributeText("name"));
    stageNames = std::move(names);
    return true;
}

}  // namespace pelk
