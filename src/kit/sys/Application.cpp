/*
 * Keeps a replaceable id: setId stores a value for the whole process, and id() falls back to
 * DEFAULT_ID without one.
 */
#include "kit/sys/Application.h"

namespace kit {

namespace {
std::optional<std::string>& idOverride() {
    static std::optional<std::string> value;
    return value;
}
}  // namespace

std::string Application::id() { return idOverride().value_or(DEFAULT_ID); }

void Application::setId(std::optional<std::string> id) { idOverride() = std::move(id); }

}  // namespace kit
