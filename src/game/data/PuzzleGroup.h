#pragma once

#include <string>
#include <vector>

#include "kit/xml/XmlElement.h"

namespace pelk {

// A group of stages and the rule that opens them. Read by the asset manager, held by the stage lister.
class PuzzleGroup {
public:
    // The unlock type that opens the stages one after another; any other opens them all.
    static constexpr const char* SEQUENCE = "sequence";

    // Refuses any element but "PuzzleGroup", leaving the record as it was.
    bool initWithXML(const kit::XmlElement& xml);

    std::vector<std::string> stages;
    std::string name;
    std::string unlockType;
};

}  // namespace pelk
