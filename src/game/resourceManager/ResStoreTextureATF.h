#pragma once

#include "game/resourceManager/ResStore.h"

namespace pelk {

// A compressed GPU texture file. No target of ours uploads that format, so the store stays unloaded and says so.
class ResStoreTextureATF : public ResStore {
public:
    using ResStore::ResStore;

    void setData(LoadedData data, std::function<void()> onDone) override;
    void destroy() override;
};

}  // namespace pelk
