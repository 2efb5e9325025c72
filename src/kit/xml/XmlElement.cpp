/*
 * Reads elements and attributes out of a tinyxml2 tree it does not own, copying text into
 * std::string on the way out. Lookups compare local names, so a namespace prefix in the document
 * makes no difference, while name() and attributes() give names as written. The typed attribute
 * readers all go through attribute() and use their fallback only when it finds nothing. Each
 * accessor checks for a null element first, so calls can be chained through a missing child.
 */
#include "kit/xml/XmlElement.h"

#include <tinyxml2.h>

#include "kit/util/Number.h"

namespace kit {

namespace {
// The result points into the string passed in and must not outlive it. The last colon decides:
// "a:b" gives "b", a name without a colon comes back whole, and null gives an empty view.
std::string_view localPart(const char* name) {
    std::string_view full = name ? name : "";
    const auto colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// An empty name accepts every element, which is what the default arguments of the child and
// sibling lookups rely on.
bool matches(const tinyxml2::XMLElement* element, std::string_view name) {
    return name.empty() || localPart(element->Name()) == name;
}
}  // namespace

std::string XmlElement::name() const { return _element ? std::string(_element->Name()) : std::string(); }

std::string XmlElement::localName() const { return _element ? std::string(localPart(_element->Name())) : std::string(); }

bool XmlElement::hasAttribute(std::string_view name) const { return attribute(name).has_value(); }

std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    if (!_element) return std::nullopt;
    for (const auto* attr = _element->FirstAttribute(); attr; attr = attr->Next()) {
        // The first match in document order wins, whatever its prefix.
        if (localPart(attr->Name()) == name) return std::string(attr->Value());
    }
    return std::nullopt;
}

std::string XmlElement::attributeText(std::string_view name, std::string_view fallback) const {
    auto value = attribute(name);
    return value ? *value : std::string(fallback);
}

double XmlElement::attributeNumber(std::string_view name, double fallback) const {
    auto value = attribute(name);
    return value ? parseNumber(*value) : fallback;
}

int XmlElement::attributeInt(std::string_view name, int fallback) const {
    auto value = attribute(name);
    return value ? toInt(parseNumber(*value)) : fallback;
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
    std::vector<std::pair<std::string, std::string>> result;
    if (!_element) return result;
    for (const auto* attr = _element->FirstAttribute(); attr; attr = attr->Next()) {
        result.emplace_back(attr->Name(), attr->Value());
    }
    return result;
}

std::string XmlElement::text() const {
    if (!_element) return {};
    // GetText gives null when the element does not begin with text, and a std::string must not be
    // built from null.
    const char* text = _element->GetText();
    return text ? std::string(text) : std::string();
}

XmlElement XmlElement::firstChild(std::string_view name) const {
    if (!_element) return {};
    for (const auto* child = _element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (matches(child, name)) return XmlElement(child);
    }
    return {};
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> result;
    if (!_element) return result;
    for (const auto* child = _element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (matches(child, name)) result.emplace_back(child);
    }
    return result;
}

XmlElement XmlElement::nextSibling(std::string_view name) const {
    if (!_element) return {};
    for (const auto* next = _element->NextSiblingElement(); next; next = next->NextSiblingElement()) {
        if (matches(next, name)) return XmlElement(next);
    }
    return {};
}

}  // namespace kit
