#include "game/data/CommandChecksum.h"

#include "game/data/Configuration.h"
#include "kit/sys/Md5.h"

namespace pelk {

std::string CommandChecksum::of(std::string_view command) {
    std::string signedText(command);
    signedText += Configuration::instance().commandChecksumText();
    return kit::Md5::hex(signedText);
}

bool CommandChecksum::matches(std::string_view command, std::string_view checksum) {
    // Without its text every command would be signed by its bare digest, which anyone can compute.
    return Configuration::instance().isValid() && of(command) == checksum;
}

}  // namespace pelk
