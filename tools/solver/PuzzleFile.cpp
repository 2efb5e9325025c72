/*
 * Converts a puzzle between its XML text and a PuzzleFile. load hands the file's bytes to parse,
 * which stops at the first fault it checks for, and toXml writes the same attributes and turns
 * back, leaving out optional values that are not set.
 */
#include "PuzzleFile.h"

#include <fstream>
#include <sstream>

#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlWriter.h"

namespace pelk::tools {

namespace {

std::optional<PuzzleFile> refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Keeps an absent attribute apart from one that holds 0, so that toXml does not add counts the
// file never had.
std::optional<int> optionalInt(const kit::XmlElement& element, std::string_view name) {
    if (!element.hasAttribute(name)) return std::nullopt;
    return element.attributeInt(name);
}

}  // namespace

std::optional<PuzzleFile> PuzzleFile::parse(std::string_view text, std::string* error) {
    const kit::XmlDocument document = kit::XmlDocument::parse(text);
    if (!document.isValid()) return refuse(error, "not XML: " + document.error());
    const kit::XmlElement root = document.root();
    if (root.localName() != "PuzzleData") return refuse(error, "root is not PuzzleData");
    PuzzleFile file;
    file.name = root.attributeText("name");
    file.width = root.attributeInt("width");
    file.height = root.attributeInt("height");
    file.numColours = optionalInt(root, "numColours");
    if (auto theme = root.attribute("theme")) file.theme = *theme;
    file.gold = optionalInt(root, "gold");
    file.silver = optionalInt(root, "silver");
    file.bronze = optionalInt(root, "bronze");
    const std::string colours = root.attributeText("colours");
    // The signs are tested before the product is converted to an unsigned size. A 3 by 2 puzzle
    // needs exactly 6 characters.
    if (file.width < 0 || file.height < 0 || colours.size() != static_cast<std::size_t>(file.width * file.height)) {
        return refuse(error, "colours text of length " + std::to_string(colours.size()));
    }
    // A character that is not a digit is read as 0, a cell without paper, rather than refused.
    for (char c : colours) file.colours.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    // A puzzle without a solution is still accepted; its list of turns stays empty.
    if (const kit::XmlElement solution = root.firstChild("Solution")) {
        for (const kit::XmlElement& turn : solution.children("Turn")) {
            file.solution.push_back({turn.attributeInt("x"), turn.attributeInt("y"), turn.attributeInt("colour")});
        }
    }
    return file;
}

std::optional<PuzzleFile> PuzzleFile::load(const std::string& path, std::string* error) {
    // Binary mode keeps line endings as they are stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(error, "cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::string PuzzleFile::toXml() const {
    kit::XmlWriter root("PuzzleData");
    root.setAttribute("name", name);
    root.setAttribute("width", std::to_string(width));
    root.setAttribute("height", std::to_string(height));
    if (numColours) root.setAttribute("numColours", std::to_string(*numColours));
    if (theme) root.setAttribute("theme", *theme);
    if (gold) root.setAttribute("gold", std::to_string(*gold));
    if (silver) root.setAttribute("silver", std::to_string(*silver));
    if (bronze) root.setAttribute("bronze", std::to_string(*bronze));
    // Going through board() pads or cuts the cells to width * height, the length that parse
    // demands.
    root.setAttribute("colours", board().colourText());
    if (!solution.empty()) {
        kit::XmlWriter turns("Solution");
        // parse ignores this length and counts the Turn elements themselves.
        turns.setAttribute("length", std::to_string(solution.size()));
        for (const Tap& tap : solution) {
            kit::XmlWriter turn("Turn");
            turn.setAttribute("x", std::to_string(tap.x));
            turn.setAttribute("y", std::to_string(tap.y));
            turn.setAttribute("colour", std::to_string(tap.colour));
            turns.addChild(std::move(turn));
        }
        root.addChild(std::move(turns));
    }
    return root.toString();
}

}  // namespace pelk::tools
