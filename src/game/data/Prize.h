#pragma once

namespace pelk {

// The target the top bar shows while a puzzle is played: gold until the attempt can no longer be perfect, then
// silver; none before a controller binds and after the win.
enum class Prize { NONE = 0, GOLD = 1, SILVER = 2 };

}  // namespace pelk
