#pragma once

#include <optional>
#include <string>

namespace kit {

// The application's identity as the shell knows it. Static; a setting that tests and separate installations
// change so that each uses its own storage folders.
class ApplicationId {
public:
    static constexpr const char* DEFAULT_ID = "pelk";

    ApplicationId() = delete;

    // Names the application's storage and cache folders.
    static std::string id();
    // An empty value restores the default.
    static void setId(std::optional<std::string> id);
};

}  // namespace kit
