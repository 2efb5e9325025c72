/*
 * Hands out fold clips and takes them back, building a new one only when the idle list of the
 * asked index is empty.
 */
#include "game/view/foldMCFactory.h"

#include "game/view/PuzzleGridTransitionView.h"

namespace pelk {

foldMCFactory::foldMCFactory(std::vector<Frames> textures) : _textures(std::move(textures)) {}

std::shared_ptr<PuzzleGridTransitionView> foldMCFactory::getMCFrom(int index) {
    // The map makes an empty list for an index seen for the first time.
    auto& idle = _idle[index];
    if (!idle.empty()) {
        auto mc = std::move(idle.back());
        idle.pop_back();
        return mc;
    }
    // With 4 frame sets, indices 0 to 3 have frames; -1 or 4 gets an empty set.
    const bool hasFrames = index >= 0 && static_cast<std::size_t>(index) < _textures.size();
    auto mc = std::make_shared<PuzzleGridTransitionView>();
    // The clip gets its index too, which returnMCTo() needs to find the right list.
    mc->initWith(hasFrames ? _textures[static_cast<std::size_t>(index)] : Frames{}, weak_from_this().lock(), index);
    mc->setPivotX(CLIP_PIVOT);
    mc->setPivotY(CLIP_PIVOT);
    mc->setScale(CLIP_SCALE);
    return mc;
}

void foldMCFactory::returnMCTo(const std::shared_ptr<PuzzleGridTransitionView>& mc, int index) {
    if (mc) _idle[index].push_back(mc);
}

void foldMCFactory::dispose() {
    for (auto& [index, idle] : _idle) {
        for (const auto& mc : idle) mc->dispose();
    }
    _idle.clear();
}

}  // namespace pelk
