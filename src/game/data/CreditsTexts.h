#pragma once

#include <string>

namespace pelk {

// The names the credits page shows, read once from the configuration compiled into the program, so that no
// screen holds a name of its own. Static.
class CreditsTexts {
public:
    CreditsTexts() = delete;

    // Each is empty when the configuration lacks it.
    static const std::string& maker();
    static const std::string& designAndCode();
    static const std::string& art();
};

}  // namespace pelk
