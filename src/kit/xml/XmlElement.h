#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace kit {

// A read-only view of one element of an XmlDocument; valid while the document lives. A default-made element is
// empty: every lookup on it answers nothing.
class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(const tinyxml2::XMLElement* element) : _element(element) {}

    explicit operator bool() const { return _element != nullptr; }
    bool isEmpty() const { return _element == nullptr; }

    // The name as written, and without any namespace prefix.
    std::string name() const;
    std::string localName() const;

    bool hasAttribute(std::string_view name) const;
    std::optional<std::string> attribute(std::string_view name) const;
    // The attribute's text, or the fallback when it is absent.
    std::string attributeText(std::string_view name, std::string_view fallback = {}) const;
    // The attribute read as a number (see kit::parseNumber): NaN for text that is no number, the fallback when absent.
    double attributeNumber(std::string_view name, double fallback = 0) const;
    // The number cut to a whole int (see kit::toInt): text that is no number reads 0.
    int attributeInt(std::string_view name, int fallback = 0) const;
    // Every attribute in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // The element's own text, empty when it has none.
    std::string text() const;

    XmlElement firstChild(std::string_view name = {}) const;
    // Children in document order; with a name, only those whose local name matches.
    std::vector<XmlElement> children(std::string_view name = {}) const;
    XmlElement nextSibling(std::string_view name = {}) const;

    const tinyxml2::XMLElement* raw() const { return _element; }

private:
    const tinyxml2::XMLElement* _element = nullptr;
};

}  // namespace kit
