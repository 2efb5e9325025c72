#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// Raised by ByteReader when a read needs more bytes than remain; readers of stored files catch it.
class EndOfStreamError : public std::runtime_error {
public:
    explicit EndOfStreamError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kit
