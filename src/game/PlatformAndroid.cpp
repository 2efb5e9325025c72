#include "game/PlatformAndroid.h"

namespace pelk {

std::shared_ptr<PlatformAndroid> PlatformAndroid::setPlatformNone() {
    std::shared_ptr<PlatformAndroid> platform(new PlatformAndroid());
    install(platform);
    return platform;
}

}  // namespace pelk
