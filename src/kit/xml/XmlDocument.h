#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/xml/XmlElement.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace kit {

// A parsed XML text. Parsing never throws: a text that is not well-formed leaves the document without a root
// and with an error message. Attributes written with no blank between them are accepted.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    static XmlDocument parse(std::string_view text);
    // A document of its own holding a deep copy of the element, for records that keep part of a file.
    static XmlDocument copyOf(const XmlElement& element);

    bool isValid() const;
    const std::string& error() const { return _error; }
    XmlElement root() const;

private:
    std::unique_ptr<tinyxml2::XMLDocument> _document;
    std::string _error;
};

}  // namespace kit
