/*
 * Maps blend modes to their text names and back through one table, so that both directions agree.
 */
#include "kit/display/BlendMode.h"

#include <array>
#include <utility>

namespace kit {

namespace {
constexpr std::array<std::pair<BlendMode, std::string_view>, 7> NAMES{{
    {BlendMode::AUTO, "auto"},
    {BlendMode::NONE, "none"},
    {BlendMode::NORMAL, "normal"},
    {BlendMode::ADD, "add"},
    {BlendMode::SCREEN, "screen"},
    {BlendMode::MULTIPLY, "multiply"},
    {BlendMode::ERASE, "erase"},
}};
}  // namespace

std::optional<BlendMode> blendModeFromName(std::string_view name) {
    for (const auto& [mode, text] : NAMES) {
        // The match is exact, case included: "Add" finds no mode.
        if (text == name) return mode;
    }
    return std::nullopt;
}

std::string_view blendModeName(BlendMode mode) {
    for (const auto& [candidate, text] : NAMES) {
        if (candidate == mode) return text;
    }
    // Every mode of the enum is in the table, so only a number cast to the enum gets here.
    return "auto";
}

}  // namespace kit
