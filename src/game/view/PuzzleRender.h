#pragma once

#include <memory>

#include "kit/display/Point.h"

namespace kit {
class RenderTexture;
}

namespace pelk {

class PuzzleData;

// Draws one puzzle's starting grid, paper squares under the paper overlays, into a new render texture. Whoever
// makes it owns the texture; the stage cacher copies it into its sheet and frees it at once.
class PuzzleRender {
public:
    // The fraction of their size render textures are made at while Constants::lowGFX is set.
    static inline double lowGFXScale = 1;

    // size is in layout units. fitOver covers the size with the grid (it may overflow); otherwise the whole grid
    // is contained in it, centred.
    PuzzleRender(const PuzzleData& puzzle, kit::Point size, bool fitOver = true);

    // Null when the puzzle's theme atlas is not loaded.
    std::shared_ptr<kit::RenderTexture> texture;

    // The scale applied to render-texture sizes: lowGFXScale with the low-graphics flag, else 1.
    static double graphicsScale();
};

}  // namespace pelk
