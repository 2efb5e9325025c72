/*
 * Collects a tree of elements by value and turns it into indented XML text in one recursive walk.
 * Children are moved into their parent, so a child must be complete before addChild takes it.
 * Attributes keep the order in which they were set, and a repeated name is written again instead
 * of replaced.
 */
#include "kit/xml/XmlWriter.h"

namespace kit {

XmlWriter& XmlWriter::setAttribute(std::string name, std::string value) {
    _attributes.emplace_back(std::move(name), std::move(value));
    return *this;
}

XmlWriter& XmlWriter::addChild(XmlWriter child) {
    _children.push_back(std::move(child));
    return *this;
}

std::string XmlWriter::toString() const {
    std::string out;
    write(out, 0);
    return out;
}

std::string XmlWriter::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void XmlWriter::appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out.append(" ").append(name).append("=\"");
    appendEscaped(out, value);
    out.append("\"");
}

void XmlWriter::appendEscaped(std::string& out, std::string_view text) {
    // One pass over the input, so the ampersands of the entities written here are not escaped
    // again.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // Line breaks and tabs become character references because an XML parser would turn
            // them into spaces inside an attribute value.
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            case '\t': out += "&#9;"; break;
            default: out += c;
        }
    }
}

void XmlWriter::write(std::string& out, int depth) const {
    // Two spaces a level: depth 3 indents by six.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + "<" + _name;
    for (const auto& [name, value] : _attributes) appendAttribute(out, name, value);
    if (_children.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const auto& child : _children) child.write(out, depth + 1);
    out += indent + "</" + _name + ">\n";
}

}  // namespace kit
