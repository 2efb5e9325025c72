#pragma once

#include <memory>

#include "kit/xml/XmlElement.h"

namespace pelk {

class MLNode;

// Makes the menu-layout node that an element names; the caller owns the tree it returns.
class MenuLayoutFactory {
public:
    // "Node", "Colour", "Label", "Image" or "Trigger", read from the element with its subtree; null for any
    // other name, whose subtree is skipped whole.
    static std::shared_ptr<MLNode> makeNode(const kit::XmlElement& xml);
};

}  // namespace pelk
