#include "game/data/CommandChecksum.h"

#include "kit/sys/Md5.h"

// Every installation that exchanges progress must be built with the same text.
#ifndef PELK_COMMAND_CHECKSUM_TEXT
#define PELK_COMMAND_CHECKSUM_TEXT "fold-paper-4417"
#endif

namespace pelk {

namespace {
constexpr std::string_view FIXED_TEXT = PELK_COMMAND_CHECKSUM_TEXT;
static_assert(FIXED_TEXT.size() == CommandChecksum::FIXED_TEXT_LENGTH, "the checksum text has 15 characters");
}  // namespace

std::string CommandChecksum::of(std::string_view command) {
    std::string signedText(command);
    signedText += FIXED_TEXT;
    return kit::Md5::hex(signedText);
}

bool CommandChecksum::matches(std::string_view command, std::string_view checksum) { return of(command) == checksum; }

}  // namespace pelk
