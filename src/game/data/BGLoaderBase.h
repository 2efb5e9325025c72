#pragma once

#include <functional>

namespace pelk {

// The base of background loaders: it tells its owner when it is done. The puzzle scene keeps a list of them.
class BGLoaderBase {
public:
    virtual ~BGLoaderBase() = default;

    // Called by done() with the loader itself.
    std::function<void(BGLoaderBase&)> doneFunction;

    void done();
    virtual void progress(double ratio);
    virtual void dispose() {}
};

}  // namespace pelk
