#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/resourceManager/ResReference.h"
#include "kit/render/Bitmap.h"

namespace pelk {

// One registered file of the resource manager: where it loads from, whether it holds its resource now, and how
// many users hold a reference to it. Owned by the manager for the whole game; subclasses make the resource.
class ResStore {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Raw bytes for the kinds that read them, a decoded picture for images.
    using LoadedData = std::variant<Bytes, kit::Bitmap>;

    ResStore(std::string name, std::string location);
    virtual ~ResStore() = default;
    ResStore(const ResStore&) = delete;
    ResStore& operator=(const ResStore&) = delete;

    // Makes the resource from loaded data and calls onDone; a store that cannot use the data stays unloaded and
    // still calls onDone.
    virtual void setData(LoadedData data, std::function<void()> onDone);
    // Whether the loader hands this store the file's bytes (true) or a decoded picture.
    virtual bool wantsBytes() const { return true; }
    void retain() { ++refCount; }
    // One holder less; the holder that brings the count below 1 destroys the resource and gets true.
    bool release();
    // Frees the resource: the store is unloaded and counts no holders.
    virtual void destroy();

    void setResource(ResResource resource);
    const ResResource& resource() const { return _resource; }

    // Loading is in progress in some loader; other loaders wait for it instead of reading the file again.
    bool isLoading() const { return _isLoading; }
    void beginLoading() { _isLoading = true; }
    // Ends a load and tells everyone who waited.
    void finishLoading();
    void whenLoaded(std::function<void()> waiter) { _waiters.push_back(std::move(waiter)); }

    const std::string name;
    const std::string location;
    int refCount = 0;
    bool loaded = false;
    const std::shared_ptr<ResReference> reference;

private:
    ResResource _resource;
    bool _isLoading = false;
    std::vector<std::function<void()>> _waiters;
};

}  // namespace pelk
