#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// Builds one element with attributes and children as XML text, escaping what needs escaping.
class XmlWriter {
public:
    explicit XmlWriter(std::string name) : _name(std::move(name)) {}

    XmlWriter& setAttribute(std::string name, std::string value);
    XmlWriter& addChild(XmlWriter child);

    std::string toString() const;

    static std::string escape(std::string_view text);
    // Appends ` name="value"`, the value escaped: for writers that put their text together themselves.
    static void appendAttribute(std::string& out, std::string_view name, std::string_view value);

private:
    static void appendEscaped(std::string& out, std::string_view text);
    void write(std::string& out, int depth) const;

    std::string _name;
    std::vector<std::pair<std::string, std::string>> _attributes;
    std::vector<XmlWriter> _children;
};

}  // namespace kit
