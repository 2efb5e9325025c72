/*
 * Decodes HTML character references in UTF-8 text. The work is done on UTF-16: toUtf16 widens the
 * input, decode first replaces decimal references and then named ones, and toUtf8 narrows the
 * result. That order matters, because an "&" produced by a decimal reference can still begin a
 * named one: "&#38;lt;" becomes "&lt;" and then "<". The names come from a table built once and
 * shared by decode and the two entity queries. Malformed input is not reported; broken bytes and
 * lone surrogates come out as U+FFFD.
 */
#include "game/htmlDecode.h"

#include <string>
#include <unordered_map>

namespace pelk {

namespace {

struct Entity {
    const char* name;
    // A single UTF-16 unit, so a code above 65535 would not fit.
    char16_t code;
};

// HTML 4.01: the Latin-1 set (160-255 in order), the symbol set and the special set: 252 names.
const char* const LATIN1_NAMES[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Case is part of the name: "prime" is 8242 and "Prime" is 8243.
const Entity OTHER_ENTITIES[] = {
    // Symbols.
    {"fnof", 402},      {"Alpha", 913},    {"Beta", 914},     {"Gamma", 915},    {"Delta", 916},
    {"Epsilon", 917},   {"Zeta", 918},     {"Eta", 919},      {"Theta", 920},    {"Iota", 921},
    {"Kappa", 922},     {"Lambda", 923},   {"Mu", 924},       {"Nu", 925},       {"Xi", 926},
    {"Omicron", 927},   {"Pi", 928},       {"Rho", 929},      {"Sigma", 931},    {"Tau", 932},
    {"Upsilon", 933},   {"Phi", 934},      {"Chi", 935},      {"Psi", 936},      {"Omega", 937},
    {"alpha", 945},     {"beta", 946},     {"gamma", 947},    {"delta", 948},    {"epsilon", 949},
    {"zeta", 950},      {"eta", 951},      {"theta", 952},    {"iota", 953},     {"kappa", 954},
    {"lambda", 955},    {"mu", 956},       {"nu", 957},       {"xi", 958},       {"omicron", 959},
    {"pi", 960},        {"rho", 961},      {"sigmaf", 962},   {"sigma", 963},    {"tau", 964},
    {"upsilon", 965},   {"phi", 966},      {"chi", 967},      {"psi", 968},      {"omega", 969},
    {"thetasym", 977},  {"upsih", 978},    {"piv", 982},      {"bull", 8226},    {"hellip", 8230},
    {"prime", 8242},    {"Prime", 8243},   {"oline", 8254},   {"frasl", 8260},   {"weierp", 8472},
    {"image", 8465},    {"real", 8476},    {"trade", 8482},   {"alefsym", 8501}, {"larr", 8592},
    {"uarr", 8593},     {"rarr", 8594},    {"darr", 8595},    {"harr", 8596},    {"crarr", 8629},
    {"lArr", 8656},     {"uArr", 8657},    {"rArr", 8658},    {"dArr", 8659},    {"hArr", 8660},
    {"forall", 8704},   {"part", 8706},    {"exist", 8707},   {"empty", 8709},   {"nabla", 8711},
    {"isin", 8712},     {"notin", 8713},   {"ni", 8715},      {"prod", 8719},    {"sum", 8721},
    {"minus", 8722},    {"lowast", 8727},  {"radic", 8730},   {"prop", 8733},    {"infin", 8734},
    {"ang", 8736},      {"and", 8743},     {"or", 8744},      {"cap", 8745},     {"cup", 8746},
    {"int", 8747},      {"there4", 8756},  {"sim", 8764},     {"cong", 8773},    {"asymp", 8776},
    {"ne", 8800},       {"equiv", 8801},   {"le", 8804},      {"ge", 8805},      {"sub", 8834},
    {"sup", 8835},      {"nsub", 8836},    {"sube", 8838},    {"supe", 8839},    {"oplus", 8853},
    {"otimes", 8855},   {"perp", 8869},    {"sdot", 8901},    {"lceil", 8968},   {"rceil", 8969},
    {"lfloor", 8970},   {"rfloor", 8971},  {"lang", 9001},    {"rang", 9002},    {"loz", 9674},
    {"spades", 9824},   {"clubs", 9827},   {"hearts", 9829},  {"diams", 9830},
    // Special.
    {"quot", 34},       {"amp", 38},       {"lt", 60},        {"gt", 62},        {"OElig", 338},
    {"oelig", 339},     {"Scaron", 352},   {"scaron", 353},   {"Yuml", 376},     {"circ", 710},
    {"tilde", 732},     {"ensp", 8194},    {"emsp", 8195},    {"thinsp", 8201},  {"zwnj", 8204},
    {"zwj", 8205},      {"lrm", 8206},     {"rlm", 8207},     {"ndash", 8211},   {"mdash", 8212},
    {"lsquo", 8216},    {"rsquo", 8217},   {"sbquo", 8218},   {"ldquo", 8220},   {"rdquo", 8221},
    {"bdquo", 8222},    {"dagger", 8224},  {"Dagger", 8225},  {"permil", 8240},  {"lsaquo", 8249},
    {"rsaquo", 8250},   {"euro", 8364},
};

// Built on the first call and kept for the rest of the run. The keys are UTF-16 so that decode can
// look up a slice of its text without converting it.
const std::unordered_map<std::u16string, char16_t>& entityTable() {
    static const auto table = [] {
        std::unordered_map<std::u16string, char16_t> map;
        auto widen = [](const char* name) { return std::u16string(name, name + std::char_traits<char>::length(name)); };
        // A name's position gives its code: "nbsp" at 0 is 160 and "copy" at 9 is 169. Inserting
        // or moving a name would shift the codes of those behind it.
        for (int i = 0; i < 96; ++i) map.emplace(widen(LATIN1_NAMES[i]), static_cast<char16_t>(160 + i));
        for (const auto& entity : OTHER_ENTITIES) map.emplace(widen(entity.name), entity.code);
        return map;
    }();
    return table;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // These defaults stand for a byte that is neither ASCII nor the start of a sequence, such
        // as a stray continuation byte: one U+FFFD, one byte used.
        char32_t code = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte >> 5) == 0x6 || (byte >> 4) == 0xE || (byte >> 3) == 0x1E) {
            length = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : 4;
            // The mask strips the length marker from the lead byte, and each following byte adds
            // six bits. For C3 A9, 0xC3 leaves 3, and 3 shifted by six with 0x29 added is 0xE9.
            // The length test comes first, so a sequence cut off by the end of the text is not
            // read past it.
            code = byte & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
            bool isValid = i + length <= text.size();
            for (std::size_t k = 1; isValid && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                isValid = (next >> 6) == 0x2;
                code = (code << 6) | (next & 0x3F);
            }
            // A bad sequence uses up its first byte only. The bytes behind it are read afresh, so
            // a plain letter after a cut-off lead byte is kept.
            if (!isValid || code > 0x10FFFF) {
                code = 0xFFFD;
                length = 1;
            }
        }
        // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

// Picks the shortest form that holds the code. The euro sign, 0x20AC, needs three bytes: E2, 82,
// AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Joins a high and a low surrogate into one code; a half without its partner falls to the
        // next branch. The halves may also come from decimal references: 55357 followed by 56832
        // gives U+1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// The first decimal reference ("&#", digits, optional ";") at or after `from`: its start and length, or npos.
std::pair<std::size_t, std::size_t> findDecimalReference(const std::u16string& text, std::size_t from = 0) {
    // The bound keeps the unit at i + 2 readable. At least one digit is required, so "&#;" and the
    // hexadecimal "&#x41;" are passed over.
    for (std::size_t i = from; i + 2 < text.size(); ++i) {
        if (text[i] != u'&' || text[i + 1] != u'#' || !isDigit(text[i + 2])) continue;
        std::size_t end = i + 2;
        while (end < text.size() && isDigit(text[end])) ++end;
        if (end < text.size() && text[end] == u';') ++end;
        return {i, end - i};
    }
    return {std::u16string::npos, 0};
}

}  // namespace

std::string htmlDecode::decode(std::string_view s) {
    std::u16string text = toUtf16(s);

    // Counted before anything is replaced, so a reference that only arises from a replacement adds
    // no pass: "&#38;#65;" gets one pass and becomes "&#65;".
    std::size_t count = 0;
    for (auto found = findDecimalReference(text); found.first != std::u16string::npos;
         found = findDecimalReference(text, found.first + found.second)) {
        ++count;
    }
    for (std::size_t n = 0; n < count; ++n) {
        const auto [start, length] = findDecimalReference(text);
        if (start == std::u16string::npos) break;
        // Reduced digit by digit, so that a long run of digits cannot overflow.
        unsigned code = 0;
        // The result wraps at 16 bits: 65601 ends as 65, the letter A. The digit test stops the
        // loop at the optional semicolon.
        for (std::size_t i = start + 2; i < start + length && isDigit(text[i]); ++i) {
            code = (code * 10 + static_cast<unsigned>(text[i] - u'0')) % 65536;
        }
        // Each replacement shortens the text, so positions found earlier no longer hold and the
        // next pass searches from the start.
        text.replace(start, length, 1, static_cast<char16_t>(code));
    }

    const auto& table = entityTable();
    std::u16string answer;
    answer.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            answer.push_back(text[i]);
            continue;
        }
        // Everything up to the next semicolon is taken as the name. With no semicolon left, the
        // "&" is kept as ordinary text.
        const std::size_t semicolon = text.find(u';', i + 1);
        if (semicolon == std::u16string::npos) {
            answer.push_back(text[i]);
            continue;
        }
        auto found = table.find(text.substr(i + 1, semicolon - i - 1));
        // An unknown name adds nothing, and its "&" and ";" are left out with it.
        if (found != table.end()) answer.push_back(found->second);
        // Continues behind the semicolon without looking at the decoded character again, so
        // "&amp;lt;" gives "&lt;" and not "<".
        i = semicolon;
    }
    return toUtf8(answer);
}

std::size_t htmlDecode::entityCount() { return entityTable().size(); }

// Expects the bare name, without "&" and ";", in its exact case: "Alpha" gives 913 and "alpha"
// 945. Codes are unsigned, so -1 cannot be mistaken for one.
int htmlDecode::entityCode(std::string_view name) {
    const auto& table = entityTable();
    auto found = table.find(toUtf16(name));
    return found == table.end() ? -1 : found->second;
}

}  // namespace pelk
