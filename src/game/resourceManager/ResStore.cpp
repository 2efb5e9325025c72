/*
 * Counts a store's holders and keeps its resource, mirrored in the shared reference so that
 * holders see a load or a free through the handle they already have.
 */
#include "game/resourceManager/ResStore.h"

namespace pelk {

ResStore::ResStore(std::string name, std::string location)
    : name(std::move(name)), location(std::move(location)), reference(std::make_shared<ResReference>(this->name)) {}

void ResStore::setData(LoadedData /*data*/, std::function<void()> onDone) {
    // Every registered kind makes its own resource; a bare store has nothing to make.
    if (onDone) onDone();
}

bool ResStore::release() {
    --refCount;
    // From 2 the count drops to 1 and the resource stays; the next release reaches 0 and frees it.
    if (refCount < 1) {
        destroy();
        return true;
    }
    return false;
}

void ResStore::destroy() {
    reference->active = false;
    setResource({});
    refCount = 0;
}

void ResStore::setResource(ResResource resource) {
    _resource = std::move(resource);
    reference->resource = _resource;
    loaded = !std::holds_alternative<std::monostate>(_resource);
}

void ResStore::finishLoading() {
    _isLoading = false;
    // The list is moved out first, so a waiter that calls whenLoaded joins a fresh list and not
    // the one being walked.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto& waiter : waiters) waiter();
}

}  // namespace pelk
