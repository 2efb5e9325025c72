#pragma once

#include <map>
#include <memory>
#include <vector>

namespace kit {
class Texture;
}

namespace pelk {

class PuzzleGridTransitionView;

// The pool of fold clips by colour index over one theme's fold frames. Owned by the grid view (std::shared_ptr),
// which replaces it with every theme; it owns its idle clips, and a running clip holds it only weakly, so a clip
// that ends after its pool has gone disposes itself instead of coming back.
class foldMCFactory : public std::enable_shared_from_this<foldMCFactory> {
public:
    using Frames = std::vector<std::shared_ptr<kit::Texture>>;

    // Pivot and scale of a new clip: a 150-pixel fold frame centred on a cell of the grid view's unit.
    static constexpr double CLIP_PIVOT = 75;
    static constexpr double CLIP_SCALE = 1.0 / 64;

    explicit foldMCFactory(std::vector<Frames> textures);

    // The clip put back last into the index's list, else a new one. An index without frames (a colour the theme
    // lacks) gives a clip that shows nothing but still runs and sounds.
    std::shared_ptr<PuzzleGridTransitionView> getMCFrom(int index);
    void returnMCTo(const std::shared_ptr<PuzzleGridTransitionView>& mc, int index);
    // Disposes every idle clip; clips in use are left alone.
    void dispose();

private:
    std::vector<Frames> _textures;
    std::map<int, std::vector<std::shared_ptr<PuzzleGridTransitionView>>> _idle;
};

}  // namespace pelk
