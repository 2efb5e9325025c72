#pragma once

#include <memory>


namespace kit {
class Sound;
class SoundChannel;
}  // namespace kit

namespace pelk {

class SoundLimit;

// One started sound of a group, counted by its limit while it plays; made (std::make_shared) by the sound
// manager. Its channel's completion listener keeps it alive until the channel completes or is dropped; it holds
// the channel weakly, so the two never keep each other.
class SoundInstance : public std::enable_shared_from_this<SoundInstance> {
public:
    SoundInstance(std::shared_ptr<kit::Sound> sound, std::shared_ptr<SoundLimit> limit, double volume);
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;
    // A channel dropped without completing still hands its place in the limit back.
    ~SoundInstance();

    // Plays through SoundManager::playSoundFX, so nothing starts or counts while sound effects are off.
    void play();

    std::shared_ptr<kit::SoundChannel> channel() const { return _channel.lock(); }
    double volume() const { return _volume; }

private:
    void onComplete();

    std::shared_ptr<kit::Sound> _sound;
    std::shared_ptr<SoundLimit> _limit;
    double _volume;
    std::weak_ptr<kit::SoundChannel> _channel;
    bool _isStarted = false;
    bool _isCounted = false;
};

}  // namespace pelk
