/*
 * Answers a load with a logged line and onDone but sets no resource, so whoever waits for the load
 * still goes on.
 */
#include "game/resourceManager/ResStoreTextureATF.h"

#include "kit/render/Texture.h"
#include "kit/util/Log.h"

namespace pelk {

void ResStoreTextureATF::setData(LoadedData /*data*/, std::function<void()> onDone) {
    kit::Log::line("[ResLoader] Unsupported asset type: compressed texture " + name);
    if (onDone) onDone();
}

void ResStoreTextureATF::destroy() {
    if (auto texture = reference->texture()) texture->dispose();
    ResStore::destroy();
}

}  // namespace pelk
