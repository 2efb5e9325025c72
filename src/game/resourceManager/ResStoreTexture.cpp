/*
 * Makes a texture from a decoded, non-empty picture and disposes it on destroy; other data changes
 * nothing, yet onDone still runs.
 */
#include "game/resourceManager/ResStoreTexture.h"

#include "game/resourceManager/ResManager.h"
#include "kit/render/Texture.h"

namespace pelk {

void ResStoreTexture::setData(LoadedData data, std::function<void()> onDone) {
    if (const auto* bitmap = std::get_if<kit::Bitmap>(&data); bitmap && !bitmap->isEmpty()) {
        setResource(kit::Texture::fromBitmap(*bitmap, ResManager::scaleFactor, ResManager::useMipMaps));
    }
    if (onDone) onDone();
}

void ResStoreTexture::destroy() {
    // Must come before the base destroy, which clears the reference read here.
    if (auto texture = reference->texture()) texture->dispose();
    ResStore::destroy();
}

}  // namespace pelk
