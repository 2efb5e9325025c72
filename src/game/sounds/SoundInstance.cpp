#include "game/sounds/SoundInstance.h"

#include "game/sounds/SoundLimit.h"
#include "game/sounds/SoundManager.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"

namespace pelk {

SoundInstance::SoundInstance(std::shared_ptr<kit::Sound> sound, std::shared_ptr<SoundLimit> limit, double volume)
    : _sound(std::move(sound)), _limit(std::move(limit)), _volume(volume) {}

SoundInstance::~SoundInstance() {
    if (_isCounted && _limit) _limit->removeInstance();
}

void SoundInstance::play() {
    if (_isStarted || !_sound) return;
    const auto channel = SoundManager::playSoundFX(_sound, 0, 0, _volume);
    if (!channel) return;
    _isStarted = true;
    // The channel plays on without it; holding it could close a loop through a sound that keeps its channels.
    _sound.reset();
    _channel = channel;
    auto self = shared_from_this();
    channel->addEventListener(kit::SoundChannel::SOUND_COMPLETE,
                              kit::Listener::fromFunction([self](kit::Event&) { self->onComplete(); }));
    channel->setVolume(_volume);
    if (_limit) {
        _limit->addInstance();
        _isCounted = true;
    }
}

void SoundInstance::onComplete() {
    if (_isCounted) {
        _limit->removeInstance();
        _isCounted = false;
    }
    // The instance goes once the dispatch's copy of the listener does.
    if (const auto channel = _channel.lock()) channel->removeEventListeners(kit::SoundChannel::SOUND_COMPLETE);
}

}  // namespace pelk
