/*
 * Calls the owner's function at the end, if one is set, and logs progress ratios unchanged.
 */
#include "game/data/BGLoaderBase.h"

#include <sstream>

#include "kit/util/Log.h"

namespace pelk {

void BGLoaderBase::done() {
    if (doneFunction) doneFunction(*this);
}

void BGLoaderBase::progress(double ratio) {
    std::ostringstream line;
    line << "[BGLoaderBase] progress: " << ratio;
    kit::Log::line(line.str());
}

}  // namespace pelk
