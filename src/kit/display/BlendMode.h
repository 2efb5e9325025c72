#pragma once

#include <optional>
#include <string_view>

namespace kit {

// How a display object's pixels combine with what is under them. AUTO takes the parent's mode.
enum class BlendMode { AUTO, NONE, NORMAL, ADD, SCREEN, MULTIPLY, ERASE };

// The names the data files and the display list's text interface use: "auto", "none", "normal", "add",
// "screen", "multiply" and "erase"; any other name has no mode.
std::optional<BlendMode> blendModeFromName(std::string_view name);
std::string_view blendModeName(BlendMode mode);

}  // namespace kit
