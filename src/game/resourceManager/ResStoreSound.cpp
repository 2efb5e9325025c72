#include "game/resourceManager/ResStoreSound.h"

namespace pelk {

void ResStoreSound::setData(LoadedData /*data*/, std::function<void()> onDone) {
    if (onDone) onDone();
}

}  // namespace pelk
