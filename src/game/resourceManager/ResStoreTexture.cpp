/*
 * Turns a decoded picture into the store's texture through an upload whose callback sets the
 * resource and then reports done, so the resource is in place when the loader moves on.
 */
#include "game/resourceManager/ResStoreTexture.h"

#include "game/resourceManager/ResManager.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureUpload.h"

namespace pelk {

void ResStoreTexture::setData(LoadedData data, std::function<void()> onDone) {
    auto* bitmap = std::get_if<kit::Bitmap>(&data);
    if (!bitmap || bitmap->isEmpty()) {
        if (onDone) onDone();
        return;
    }
    kit::TextureUpload::start(std::move(*bitmap), ResManager::scaleFactor, ResManager::useMipMaps,
                              [this, onDone = std::move(onDone)](std::shared_ptr<kit::Texture> texture) {
                                  setResource(std::move(texture));
                                  if (onDone) onDone();
                              },
                              guard());
}

void ResStoreTexture::destroy() {
    // Disposed first, while the reference still gives the texture; the base class then unloads the
    // store.
    if (auto texture = reference->texture()) texture->dispose();
    ResStore::destroy();
}

}  // namespace pelk
