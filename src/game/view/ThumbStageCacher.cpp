#include "game/view/ThumbStageCacher.h"

#include "game/data/LayoutData.h"
#include "game/data/LayoutItem.h"
#include "game/data/PuzzleData.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/PuzzleRender.h"
#include "game/view/ThumbnailCache.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/render/RenderTexture.h"
#include "kit/util/Log.h"

namespace pelk {

void ThumbStageCacher::onLoadedTheme() {
    if (!theme) return;
    if (_isStopped) {
        // Disposed while the atlas was on its way: give back what the load took.
        theme->unloadAssets();
        return;
    }
    _isHoldingAtlas = true;
    auto layout = Root::layout("Table");
    puzzleRenderLayout = layout ? layout->item("puzzleRender") : nullptr;
    if (!puzzleRenderLayout) {
        kit::Log::line("[ThumbStageCacher] layout \"Table\" has no item \"puzzleRender\": no pictures drawn");
        onDoneLoad();
        return;
    }
    const double g = PuzzleRender::graphicsScale();
    stageBatch = kit::RenderTexture::create(SHEET_COLUMNS * puzzleRenderLayout->width * g,
                                            SHEET_ROWS * puzzleRenderLayout->height * g, true, 1);
    xCoord = 0;
    yCoord = 0;
    onNextLoad();
}

void ThumbStageCacher::onNextLoad() {
    if (_isStopped) return;
    while (!_toLoad.empty()) {
        const std::string name = std::move(_toLoad.back());
        _toLoad.pop_back();
        auto puzzle = Root::puzzle(name);
        // A name without a record gets no picture and leaves its cell to the next puzzle.
        if (!puzzle) continue;
        drawPicture(name, *puzzle);
        _nextLoadCall = kit::Juggler::instance().delayCall([this] { onNextLoad(); }, NEXT_PICTURE_DELAY_SECONDS, guard());
        return;
    }
    onDoneLoad();
}

void ThumbStageCacher::onDoneLoad() {
    // The callback lets the cache drop this cacher; stay alive until it returns.
    auto self = weak_from_this().lock();
    _isStopped = true;
    if (_isHoldingAtlas) theme->unloadAssets();
    _isHoldingAtlas = false;
    auto onCached = std::move(_onCached);
    _onCached = nullptr;
    if (onCached) onCached();
}

void ThumbStageCacher::cacheStage(const StageData& stage, Callback onCached) {
    auto& cache = ThumbnailCache::instance();
    std::vector<std::string> missing;
    for (const auto& name : stage.puzzles) {
        if (!cache.getThumbForPuzzle(name)) missing.push_back(name);
    }
    if (missing.empty()) {
        _isStopped = true;
        if (onCached) onCached();
        return;
    }
    _onCached = std::move(onCached);
    _toLoad = std::move(missing);
    theme = cache.findTheme(stage.theme);
    if (!theme) {
        onDoneLoad();
        return;
    }
    // A weak theme: the theme keeps this call until its loader ends, and must not keep itself alive through it.
    theme->loadAssets([this, alive = guard(), loading = std::weak_ptr<ThemeData>(theme)] {
        if (alive.isAlive()) {
            onLoadedTheme();
        } else if (auto gone = loading.lock()) {
            gone->unloadAssets();
        }
    });
}

void ThumbStageCacher::drawPicture(const std::string& name, const PuzzleData& puzzle) {
    const double g = PuzzleRender::graphicsScale();
    const double width = puzzleRenderLayout->width;
    const double height = puzzleRenderLayout->height;
    const double originX = width * xCoord * g;
    const double originY = height * yCoord * g;

    PuzzleRender render(puzzle, {width, height}, false);
    if (render.texture) {
        auto picture = std::make_shared<kit::Image>(kit::Texture::fromTexture(render.texture, {0, 0, width * g, height * g}));
        picture->setPosition(originX, originY);
        stageBatch->draw(*picture);
        render.texture->dispose();
    }
    if (++xCoord == SHEET_COLUMNS) {
        xCoord = 0;
        ++yCoord;
    }
    // Registered also without a render: an empty picture keeps its cell and is not drawn again.
    ThumbnailCache::instance().addThumbForPuzzle(
        name, kit::Texture::fromTexture(stageBatch, {originX, originY, (width - PICTURE_TRIM_UNITS) * g, height * g}));
}

void ThumbStageCacher::dispose() {
    _isStopped = true;
    _nextLoadCall = {};
    _onCached = nullptr;
    _toLoad.clear();
    if (_isHoldingAtlas) theme->unloadAssets();
    _isHoldingAtlas = false;
}

}  // namespace pelk
