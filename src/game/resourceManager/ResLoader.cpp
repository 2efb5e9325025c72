/*
 * Works through a list of stores one at a time: resume sets a timeout, loadNext takes a store off
 * the list, and dealtWith counts it and calls resume again until the list is empty. A store's file
 * is read, then the store gets its bytes or a decoded picture, and the next store waits until that
 * has ended. Failed reads and refused pictures count like successes, so completion does not mean
 * that everything loaded.
 */
#include "game/resourceManager/ResLoader.h"

#include "game/resourceManager/ResManager.h"
#include "game/resourceManager/ResStore.h"
#include "game/utils/AssetFiles.h"
#include "kit/render/GlContext.h"
#include "kit/render/ImageDecoder.h"
#include "kit/storage/FileLoader.h"
#include "kit/util/Log.h"

namespace pelk {

std::shared_ptr<ResLoader> ResLoader::create(ResManager& manager, std::function<void()> onComplete,
                                             std::function<void(double)> onProgress) {
    // The constructor is private, out of reach of std::make_shared; the object must be in a
    // shared_ptr before shared_from_this is used.
    return std::shared_ptr<ResLoader>(new ResLoader(manager, std::move(onComplete), std::move(onProgress)));
}

ResLoader::ResLoader(ResManager& manager, std::function<void()> onComplete, std::function<void(double)> onProgress)
    : _manager(manager), _onComplete(std::move(onComplete)), _onProgress(std::move(onProgress)) {}

void ResLoader::enqueue(const std::shared_ptr<ResStore>& store) {
    // Dropping nulls here lets loadNext use what it pops unchecked.
    if (store) _stores.push_back(store);
}

void ResLoader::enqueue(const std::vector<std::shared_ptr<ResStore>>& stores) {
    for (const auto& store : stores) enqueue(store);
}

bool ResLoader::load() {
    if (!kit::GlContext::isCurrent()) {
        kit::Log::line("[ResLoader] The GPU display list must be ready before textures can be loaded");
        return false;
    }
    _total = _stores.size();
    _dealtWith = 0;
    resume();
    return true;
}

// With an empty list this completes at once, inside load() when nothing was queued.
void ResLoader::resume() {
    if (!_stores.empty()) {
        _pending = kit::RunLoop::instance().setTimeout([self = shared_from_this()] { self->loadNext(); }, 1);
    } else if (_onComplete) {
        // Taken out of the member before the call, so it runs at most once and its captures go
        // when this block ends.
        auto onComplete = std::move(_onComplete);
        _onComplete = nullptr;
        onComplete();
    }
    // With 4 stores, load() reports 0, then each store adds 0.25; the final 1.0 comes after
    // onComplete has run. An empty list gives 1.0, not 0/0.
    if (_onProgress) _onProgress(_total == 0 ? 1.0 : static_cast<double>(_dealtWith) / static_cast<double>(_total));
}

void ResLoader::loadNext() {
    kit::RunLoop::instance().clearTimeout(_pending);
    _pending = 0;
    auto store = _stores.back();
    _stores.pop_back();
    kit::Log::line("[ResLoader] Loading asset: " + store->name);
    if (store->loaded) {
        dealtWith();
    } else if (store->isLoading()) {
        // Another loader is reading it; reading it again would make a second resource and leak the first.
        store->whenLoaded([self = shared_from_this()] { self->dealtWith(); });
    } else {
        loadStore(store);
    }
}

void ResLoader::loadStore(const std::shared_ptr<ResStore>& store) {
    store->beginLoading();
    auto self = shared_from_this();
    // Each path below must end in one call of this, or the chain stops and onComplete never runs.
    // Its captures keep the loader and store alive meanwhile.
    auto finished = [self, store] {
        store->finishLoading();
        self->dealtWith();
    };
    kit::FileLoader::Request request;
    request.onComplete = [store, finished](kit::LocalFiles::Bytes& bytes) {
        if (store->wantsBytes()) {
            store->setData(std::move(bytes), finished);
            return;
        }
        // The size check reads only the header, so it runs here, before the picture goes to the decoder.
        if (auto refused = AssetFiles::imageRefusal(bytes)) {
            kit::Log::line("[ResLoader] image not decoded: " + store->name + ": " + *refused);
            finished();
            return;
        }
        kit::ImageDecoder::instance().decode(
            std::move(bytes), [store, finished](std::optional<kit::Bitmap> bitmap, const std::string& error) {
                if (!bitmap) {
                    kit::Log::line("[ResLoader] Unsupported asset type: undecodable image " + store->name + " (" +
                                   error + ")");
                    finished();
                    return;
                }
                store->setData(std::move(*bitmap), finished);
            });
    };
    request.onFailure = [finished](const std::string& error) {
        kit::Log::line("[ResLoader] IO error: " + error);
        finished();
    };
    kit::FileLoader::load(store->location, std::move(request));
}

void ResLoader::dealtWith() {
    ++_dealtWith;
    resume();
}

}  // namespace pelk
