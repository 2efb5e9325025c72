#pragma once

#include <string>
#include <vector>

#include "kit/xml/XmlElement.h"

namespace pelk {

// A stamp: rows of filled and empty cells. Read and kept by the asset manager; no screen uses it.
class StampData {
public:
    // Always true: every "Line" child becomes a row, "X" marking a filled cell.
    bool initWithXML(const kit::XmlElement& xml);

    std::string name;
    std::vector<std::vector<bool>> lines;
};

}  // namespace pelk
