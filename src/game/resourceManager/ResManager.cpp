/*
 * Keeps a map from asset names to stores and hands out counted references to what they hold. A
 * path is split into a name and a kind, the kind picks the store class, and the store waits in the
 * map until a load asks for it. Getting or releasing a reference only moves the store's count,
 * while loading gathers stores and passes them to a ResLoader. A name must be registered before a
 * lookup, a reference or a load can find it.
 */
#include "game/resourceManager/ResManager.h"

#include "game/resourceManager/ResLoader.h"
#include "game/resourceManager/ResStoreSound.h"
#include "game/resourceManager/ResStoreTexture.h"
#include "game/resourceManager/ResStoreTextureATF.h"
#include "game/resourceManager/ResStoreXML.h"
#include "game/utils/AssetFiles.h"
#include "game/utils/AssetName.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {
void log(const std::string& text) { kit::Log::line("[Res Manager] " + text); }
}  // namespace

ResManager& ResManager::instance() {
    static ResManager manager;
    return manager;
}

void ResManager::addDirectories(const std::vector<std::filesystem::path>& assets) {
    for (const auto& asset : assets) addEntry(asset);
}

// The walk calls back for each file it finds, so a folder and a single file both end in
// registerFile.
void ResManager::addEntry(const std::filesystem::path& path) {
    AssetFiles::walk(path, log, [this](const std::filesystem::path& file) {
        registerFile(file.string(), file.filename().string());
    });
}

// Only the text of the path is used here; taking the file name does not touch the disk.
void ResManager::addPath(const std::string& path) { registerFile(path, std::filesystem::path(path).filename().string()); }

void ResManager::registerFile(const std::string& path, const std::string& fileName) {
    const auto assetName = AssetName::fromPath(path);
    if (!assetName || !AssetFiles::isSupportedKind(assetName->kind())) {
        log("Ignoring unsupported file '" + fileName + "'");
        return;
    }
    const std::string name = assetName->base + "." + assetName->extension;
    // The first registration of a name stays and later ones are dropped, unlike addStore, which
    // replaces. Paths that yield the same base and extension share one key.
    if (_storage.count(name)) {
        log(" --- WARNING --- Found duplicate resource: " + name);
        return;
    }
    const std::string kind = assetName->kind();
    std::shared_ptr<ResStore> store;
    if (kind == "atf") {
        store = std::make_shared<ResStoreTextureATF>(name, path);
    } else if (kind == "mp3") {
        store = std::make_shared<ResStoreSound>(name, path);
    } else if (kind == "xml" || kind == "fnt") {
        // A bitmap-font description is XML too; kept as a document, it is at least readable.
        store = std::make_shared<ResStoreXML>(*this, name, path);
    } else {
        // Any supported kind not named above is taken for a picture, so a new non-picture kind
        // needs its own branch.
        store = std::make_shared<ResStoreTexture>(name, path);
    }
    log("adding file refrence: " + name);
    _storage.emplace(name, std::move(store));
}

std::shared_ptr<ResReference> ResManager::getReference(const std::string& name) {
    auto store = getStoreFromName(name);
    if (!store) return nullptr;
    // The holder is counted even while the store is unloaded, and the shared reference fills in
    // once a load succeeds.
    store->retain();
    return store->reference;
}

void ResManager::releaseReference(const std::shared_ptr<ResReference>& reference) {
    if (!reference) return;
    if (auto store = getStoreFromName(reference->name)) store->release();
}

std::shared_ptr<ResStore> ResManager::getStoreFromName(const std::string& name) const {
    auto found = _storage.find(name);
    return found == _storage.end() ? nullptr : found->second;
}

void ResManager::addStore(std::shared_ptr<ResStore> store) {
    if (!store) return;
    log("Adding stored Resource: " + store->name);
    // std::move is only a cast here; the pointer is emptied by the assignment itself, after its
    // name has been read for the key.
    _storage[store->name] = std::move(store);
}

bool ResManager::checkIsLoaded(const std::string& name) const { return _storage.count(name) > 0; }

void ResManager::load(std::function<void()> onComplete, std::function<void(double)> onProgress,
                      const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<ResStore>> stores;
    for (const auto& name : names) {
        log("loading: " + name);
        auto store = getStoreFromName(name);
        if (!store) {
            log("Error, resource not found: " + name);
            continue;
        }
        stores.push_back(std::move(store));
    }
    loadStored(std::move(onComplete), std::move(onProgress), stores);
}

void ResManager::loadStored(std::function<void()> onComplete, std::function<void(double)> onProgress,
                            const std::vector<std::shared_ptr<ResStore>>& stores) {
    auto loader = ResLoader::create(*this, std::move(onComplete), std::move(onProgress));
    // The loader takes the last store first, so the names "a", "b" load as b, then a.
    loader->enqueue(stores);
    loader->load();
}

}  // namespace pelk
