// Feeds any text to the character-reference decoder of launch arguments; the answer must be well-formed UTF-8, and
// a well-formed text without "&" must come back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/htmlDecode.h"

namespace {

// Shortest forms only, no surrogates, nothing past U+10FFFF.
bool isWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = pelk::htmlDecode::decode(text);
    if (!isWellFormedUtf8(decoded)) __builtin_trap();
    if (text.find('&') == std::string_view::npos && isWellFormedUtf8(text) && decoded != text) __builtin_trap();
    return 0;
}
