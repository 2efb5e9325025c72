/*
 * Turns loaded bytes into a sound; other data, or bytes that do not decode, leave the store as it
 * was, and onDone runs either way.
 */
#include "game/resourceManager/ResStoreSound.h"

#include "kit/sound/Sound.h"
#include "kit/util/Log.h"

namespace pelk {

void ResStoreSound::setData(LoadedData data, std::function<void()> onDone) {
    if (const auto* bytes = std::get_if<Bytes>(&data)) {
        std::string error;
        if (auto sound = kit::Sound::fromBytes(*bytes, &error)) {
            setResource(sound);
        } else {
            kit::Log::line("[ResLoader] Unsupported asset type: " + name + ": " + error);
        }
    }
    if (onDone) onDone();
}

}  // namespace pelk
