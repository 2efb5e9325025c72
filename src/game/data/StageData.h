#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/xml/XmlElement.h"

namespace pelk {

// One stage: its place in play order, its colour theme and its nine puzzles by name. Read by the asset manager,
// held by the stage lister.
class StageData {
public:
    // Reads "name", "order", "theme", "displayName" and the "Puzzle" children; refuses only a missing element.
    bool initWithXML(const kit::XmlElement& xml);

    double order = 0;
    std::string name;
    std::string theme;
    std::vector<std::string> puzzles;
    // Kept from the file; no screen shows it.
    std::optional<std::string> displayName;
};

}  // namespace pelk
