#pragma once

#include <memory>
#include <vector>

#include "game/resourceManager/ResStore.h"

namespace pelk {

class ResManager;

// An XML file: a "TextureAtlas" document becomes an atlas over its image store, which this store then holds a
// reference to. Any other document leaves the store unloaded.
class ResStoreXML : public ResStore {
public:
    ResStoreXML(ResManager& manager, std::string name, std::string location);

    void setData(LoadedData data, std::function<void()> onDone) override;
    // Releases the image reference, which frees the image when no one else holds it.
    void destroy() override;

private:
    ResManager& _manager;
    std::vector<std::shared_ptr<ResReference>> _extraReferences;
};

}  // namespace pelk
