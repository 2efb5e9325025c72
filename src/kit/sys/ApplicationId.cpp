/*
 * Keeps the id that names the storage folders; id() reads it afresh, so setId affects later calls
 * only.
 */
#include "kit/sys/ApplicationId.h"

namespace kit {

namespace {
std::optional<std::string>& idOverride() {
    static std::optional<std::string> value;
    return value;
}
}  // namespace

std::string ApplicationId::id() { return idOverride().value_or(DEFAULT_ID); }

void ApplicationId::setId(std::optional<std::string> id) { idOverride() = std::move(id); }

}  // namespace kit
