/*
 * Computes the digest with MD5Data and returns its text without the terminating zero that the
 * buffer holds.
 */
#include "kit/sys/Md5.h"

#include <md5.h>

#include <cstdint>

namespace kit {

std::string Md5::hex(std::string_view bytes) {
    char digest[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), digest);
    return std::string(digest, MD5_DIGEST_STRING_LENGTH - 1);
}

}  // namespace kit
