#pragma once

#include "game/resourceManager/ResStore.h"

namespace pelk {

// A PNG or JPEG file: a texture made from the decoded picture.
class ResStoreTexture : public ResStore {
public:
    using ResStore::ResStore;

    void setData(LoadedData data, std::function<void()> onDone) override;
    bool wantsBytes() const override { return false; }
    // Disposes the texture.
    void destroy() override;
};

}  // namespace pelk
