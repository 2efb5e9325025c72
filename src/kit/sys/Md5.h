#pragma once

#include <string>
#include <string_view>

namespace kit {

// MD5 digests for checksums of texts handed between installations (not for secrets). Static.
class Md5 {
public:
    Md5() = delete;

    // The digest of the bytes as 32 lower-case hexadecimal digits.
    static std::string hex(std::string_view bytes);
};

}  // namespace kit
