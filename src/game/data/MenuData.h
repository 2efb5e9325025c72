#pragma once

#include <memory>
#include <string>

#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

class MLNode;

// A menu layout read from its file: its name, the puzzle it shows and the root of its node tree. Held by the
// asset manager; no menu file ships.
class MenuData {
public:
    // False unless the element is a "MenuData".
    bool initWithXML(const kit::XmlElement& xml);

    // The first "Node" child as read; empty when the file has none. The record keeps its own copy, so it
    // outlives the file's document.
    kit::XmlElement rootNodeData() const { return _rootNode.root(); }
    // A new node tree built from rootNodeData; null when there is none. The caller owns it.
    std::shared_ptr<MLNode> getRootNode() const;

    std::string name;
    std::string puzzle;

private:
    kit::XmlDocument _rootNode;
};

}  // namespace pelk
