#pragma once

#include <string>
#include <vector>

#include "kit/xml/XmlElement.h"

namespace pelk {

// The stages that count towards the completion percentage and the stage achievements. Read by the asset manager,
// held by the progress store.
class CompletionData {
public:
    // Refuses any element but "CompletionData"; otherwise appends the stages of its first "Stages" child.
    bool initWithXML(const kit::XmlElement& xml);

    std::vector<std::string> stageNames;
};

}  // namespace pelk
