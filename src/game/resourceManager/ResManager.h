#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/resourceManager/ResReference.h"
#include "game/resourceManager/ResStore.h"

namespace pelk {

// The registry of resources loaded on demand and freed when their last holder lets go: in this game the
// colour-theme atlases. One instance for the whole game; it owns every store.
class ResManager {
public:
    // Theme textures are made at scale 1 whatever the device; nothing changes these.
    static inline double scaleFactor = 1;
    static inline bool useMipMaps = false;

    static ResManager& instance();

    ResManager() = default;
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;

    // Registers files and folders of local storage (folders recursively) without loading anything.
    void addDirectories(const std::vector<std::filesystem::path>& assets);
    // Registers a path that need not exist yet; its kind comes from its extension.
    void addPath(const std::string& path);

    // One more holder of the store; null, counting nothing, for an unknown name. Loads nothing.
    std::shared_ptr<ResReference> getReference(const std::string& name);
    // One holder less; the last frees the resource. An unknown name does nothing.
    void releaseReference(const std::shared_ptr<ResReference>& reference);
    std::shared_ptr<ResStore> getStoreFromName(const std::string& name) const;
    // Registers a store under its name, replacing any store of that name.
    void addStore(std::shared_ptr<ResStore> store);
    // Whether a store of that name is registered, loaded or not.
    bool checkIsLoaded(const std::string& name) const;

    // Loads the named stores; unknown names are logged and skipped.
    void load(std::function<void()> onComplete, std::function<void(double)> onProgress,
              const std::vector<std::string>& names);
    void loadStored(std::function<void()> onComplete, std::function<void(double)> onProgress,
                    const std::vector<std::shared_ptr<ResStore>>& stores);

    // Forgets every store; for tests.
    void clear() { _storage.clear(); }

private:
    void addEntry(const std::filesystem::path& path);
    void registerFile(const std::string& path, const std::string& fileName);

    std::map<std::string, std::shared_ptr<ResStore>> _storage;
};

}  // namespace pelk
