/*
 * Parses the embedded credits document on the first request and serves three attributes of its
 * root from one function-local record. The accessors hand out references into that static record,
 * so callers need no copy.
 */
#include "game/data/CreditsTexts.h"

#include "game/embedded/EmbeddedFiles.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {

namespace {

constexpr embedded::EmbeddedFile CREDITS_XML{"Credits.xml"};

struct Texts {
    std::string maker;
    std::string designAndCode;
    std::string art;
};

const Texts& texts() {
    static const Texts read = [] {
        Texts result;
        const auto document = kit::XmlDocument::parse(CREDITS_XML.text());
        // The initializer runs once, so a document that does not parse leaves all three texts
        // empty for the rest of the run.
        if (!document.isValid()) return result;
        const auto root = document.root();
        result.maker = root.attributeText("maker");
        result.designAndCode = root.attributeText("designAndCode");
        result.art = root.attributeText("art");
        return result;
    }();
    return read;
}

}  // namespace

const std::string& CreditsTexts::maker() { return texts().maker; }
const std::string& CreditsTexts::designAndCode() { return texts().designAndCode; }
const std::string& CreditsTexts::art() { return texts().art; }

}  // namespace pelk
