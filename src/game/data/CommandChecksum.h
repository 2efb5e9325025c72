#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelk {

// The checksum of a launch command text, shared by the launch-command reader and the progress exporter. Static.
// The fixed text it appends comes from the configuration, which opens it to this class alone, so that it cannot
// reach a log line or a transcript.
class CommandChecksum {
public:
    static constexpr std::size_t FIXED_TEXT_LENGTH = 15;

    CommandChecksum() = delete;

    // The 32 lower-case hexadecimal digits that sign the command text.
    static std::string of(std::string_view command);
    // Exact comparison: a checksum in upper case or with one digit changed does not match.
    static bool matches(std::string_view command, std::string_view checksum);
};

}  // namespace pelk
