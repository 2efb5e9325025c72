#pragma once

#include "game/resourceManager/ResStore.h"
#include "kit/util/Guard.h"

namespace pelk {

// A PNG or JPEG file: a texture made from the decoded picture, which a large picture reaches over a few frames.
class ResStoreTexture : public ResStore, public kit::Guarded {
public:
    using ResStore::ResStore;

    void setData(LoadedData data, std::function<void()> onDone) override;
    bool wantsBytes() const override { return false; }
    // Disposes the texture.
    void destroy() override;
};

}  // namespace pelk
