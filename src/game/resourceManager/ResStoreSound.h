#pragma once

#include "game/resourceManager/ResStore.h"

namespace pelk {

// An MP3 file: a sound decoded from its bytes.
class ResStoreSound : public ResStore {
public:
    using ResStore::ResStore;

    void setData(LoadedData data, std::function<void()> onDone) override;
};

}  // namespace pelk
