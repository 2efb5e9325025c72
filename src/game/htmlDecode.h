#pragma once

#include <string>
#include <string_view>

namespace pelk {

// Turns the character references of a launch argument back into characters (decimal and HTML 4 named ones).
class htmlDecode {
public:
    htmlDecode() = delete;

    // The text is UTF-8 and so is the answer; a lone surrogate produced by a reference becomes U+FFFD.
    static std::string decode(std::string_view s);
    // The named references, for tests: the number of names in the table and the code of one (-1 when unknown).
    static std::size_t entityCount();
    static int entityCode(std::string_view name);
};

}  // namespace pelk
