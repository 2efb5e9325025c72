/*
 * Keeps puzzle pictures by name and runs the cachers that draw them. cacheSingleStage() starts a
 * cacher for a stage and holds it in a list until its callback takes it out through release();
 * getThumbForPuzzle() reads what addThumbForPuzzle() has stored so far. findTheme() supplies the
 * theme to draw with, falling back to the default one.
 */
#include "game/view/ThumbnailCache.h"

#include <algorithm>

#include "game/data/PuzzleData.h"
#include "game/data/StageData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/ThumbStageCacher.h"
#include "kit/render/Texture.h"
#include "kit/util/Log.h"

namespace pelk {

ThumbnailCache& ThumbnailCache::instance() {
    static ThumbnailCache cache;
    return cache;
}

void ThumbnailCache::cacheSingleStage(const std::shared_ptr<const StageData>& stage, Callback onCached) {
    if (!stage) {
        if (onCached) onCached();
        return;
    }
    auto cacher = std::make_shared<ThumbStageCacher>();
    // Listed before it starts, because the callback may come at once and release() searches this
    // list; added afterwards, a finished cacher would stay in it.
    _cachers.push_back(cacher);
    cacher->cacheStage(*stage, [this, done = cacher.get(), onCached = std::move(onCached)] {
        release(done);
        if (onCached) onCached();
    });
}

void ThumbnailCache::addThumbForPuzzle(const std::string& name, std::shared_ptr<kit::Texture> render) {
    _cache[name] = std::move(render);
}

std::shared_ptr<kit::Texture> ThumbnailCache::getThumbForPuzzle(const std::string& name) const {
    auto found = _cache.find(name);
    return found == _cache.end() ? nullptr : found->second;
}

std::shared_ptr<ThemeData> ThumbnailCache::findTheme(const std::string& name) {
    if (!Root::assets) return nullptr;
    if (auto theme = Root::assets->getTheme(name)) return theme;
    // insert() reports true only for a name not yet in the set, so a second lookup of the same
    // unknown name falls back silently until clear() empties the set.
    if (_unknownThemesLogged.insert(name).second) {
        kit::Log::line("[ThumbnailCache] no theme \"" + name + "\": drawn with \"" + PuzzleData::DEFAULT_THEME + "\"");
    }
    return Root::assets->getTheme(PuzzleData::DEFAULT_THEME);
}

void ThumbnailCache::clear() {
    // Disposing calls nobody back, so the list cannot change under the loop.
    for (const auto& cacher : _cachers) cacher->dispose();
    _cachers.clear();
    _cache.clear();
    _unknownThemesLogged.clear();
}

void ThumbnailCache::release(const ThumbStageCacher* cacher) {
    std::erase_if(_cachers, [cacher](const auto& held) { return held.get() == cacher; });
}

}  // namespace pelk
