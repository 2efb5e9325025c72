#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/time/RunLoop.h"

namespace pelk {

class ResManager;
class ResStore;

// Loads a list of stores one after another, the last queued first, one per 1 ms timeout, and then calls back.
// It keeps itself alive until it has called back.
class ResLoader : public std::enable_shared_from_this<ResLoader> {
public:
    static std::shared_ptr<ResLoader> create(ResManager& manager, std::function<void()> onComplete,
                                             std::function<void(double)> onProgress = {});

    void enqueue(const std::shared_ptr<ResStore>& store);
    void enqueue(const std::vector<std::shared_ptr<ResStore>>& stores);
    // False, with a logged line, when no GPU context exists yet: textures cannot be made without one.
    bool load();

private:
    ResLoader(ResManager& manager, std::function<void()> onComplete, std::function<void(double)> onProgress);

    void resume();
    void loadNext();
    void loadStore(const std::shared_ptr<ResStore>& store);
    void dealtWith();

    ResManager& _manager;
    std::function<void()> _onComplete;
    std::function<void(double)> _onProgress;
    std::vector<std::shared_ptr<ResStore>> _stores;
    std::size_t _total = 0;
    std::size_t _dealtWith = 0;
    kit::RunLoop::TimeoutId _pending = 0;
};

}  // namespace pelk
