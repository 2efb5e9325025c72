#pragma once

#include <memory>

#include "kit/events/EventDispatcher.h"
#include "kit/time/RunLoop.h"

struct Mix_Chunk;

namespace kit {

class Sound;

// One sound playing on one mixer channel. The mixer holds it while it plays; "soundComplete" comes on the game's
// thread on a later turn once the sound and its loops have ended, never after stop().
class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    ~SoundChannel() override;

    double volume() const { return _volume; }
    // Takes effect at once, while the sound plays.
    void setVolume(double volume);
    void stop();
    bool isPlaying() const { return _isPlaying; }
    int channelIndex() const { return _index; }
    const std::shared_ptr<Sound>& sound() const { return _sound; }

    SoundChannel(std::shared_ptr<Sound> sound, int index, double volume, Mix_Chunk* offsetChunk);

private:
    friend class SoundMixer;

    std::shared_ptr<Sound> _sound;
    int _index;
    double _volume;
    bool _isPlaying = true;
    // A view into the sound's samples from the start time on; owned here, the samples stay the sound's.
    Mix_Chunk* _offsetChunk;
    // The completion of a channel that plays without a device.
    RunLoop::TimeoutId _silentEnd = 0;
};

}  // namespace kit
