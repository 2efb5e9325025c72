/*
 * Wraps a tinyxml2 document that owns its nodes, filled by parsing text or by copying an element.
 * Failures leave it without a root and with a message in _error.
 */
#include "kit/xml/XmlDocument.h"

#include <tinyxml2.h>

namespace kit {

XmlDocument::XmlDocument() : _document(std::make_unique<tinyxml2::XMLDocument>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument document;
    const auto result = document._document->Parse(text.data(), text.size());
    if (result != tinyxml2::XML_SUCCESS) {
        // Copied into _error before Clear, which resets the error and drops nodes built before the
        // failure.
        const char* message = document._document->ErrorStr();
        document._error = message ? message : "XML parse error";
        document._document->Clear();
    } else if (!document._document->RootElement()) {
        document._error = "XML text has no root element";
    }
    return document;
}

XmlDocument XmlDocument::copyOf(const XmlElement& element) {
    XmlDocument document;
    if (element.raw()) {
        // The clone is allocated by the new document, as tinyxml2 requires of nodes inserted into
        // it, so it does not depend on the source.
        document._document->InsertEndChild(element.raw()->DeepClone(document._document.get()));
    } else {
        document._error = "no element to copy";
    }
    return document;
}

// A moved-from document holds a null pointer, hence the first test.
bool XmlDocument::isValid() const { return _document && _document->RootElement() != nullptr; }

XmlElement XmlDocument::root() const { return XmlElement(_document ? _document->RootElement() : nullptr); }

}  // namespace kit
