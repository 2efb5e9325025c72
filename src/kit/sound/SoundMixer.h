#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/time/RunLoop.h"

struct Mix_Chunk;

namespace kit {

class Sound;
class SoundChannel;

// The audio device and its channels: one for music and 32 for effects. Owns every playing channel until it ends.
// Without an audio device (or on the dummy driver) nothing is played: channels end by the run loop's clock after
// the sound's length, so that limits on playing sounds behave the same headless.
class SoundMixer {
public:
    static constexpr int MUSIC_CHANNEL = 0;
    static constexpr int EFFECT_CHANNELS = 32;
    static constexpr int CHANNELS = EFFECT_CHANNELS + 1;
    static constexpr double POLL_MILLISECONDS = 10;

    static SoundMixer& instance();

    // Opens the device on first use; false when not even a silent device could be had.
    bool open();
    bool isSilent() const { return _isSilent; }
    int playingEffectCount() const;
    // The channels playing effects now, in channel order; lets tests and meters see what plays and how loud.
    std::vector<std::shared_ptr<SoundChannel>> playingEffects() const;
    // Stops every channel without completion notices; for tests and shutdown.
    void stopAll();

    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

private:
    friend class Sound;
    friend class SoundChannel;

    SoundMixer() = default;
    ~SoundMixer();

    std::shared_ptr<SoundChannel> start(const std::shared_ptr<Sound>& sound, bool isMusic, double startMilliseconds,
                                        int loops, double volume);
    void setVolume(SoundChannel& channel);
    void stop(SoundChannel& channel);
    // Ends a channel: drops it from its slot and sends its completion on a later turn.
    void complete(int index, bool isDispatchedNow);
    // Completes the channels whose end the audio thread queued; from inside a call the notices wait a turn.
    void collectEnded(bool isDispatchedNow);
    void schedulePoll();

    static void onChannelEnded(int index);

    bool _isOpen = false;
    bool _isSilent = false;
    std::array<std::shared_ptr<SoundChannel>, CHANNELS> _channels;
    RunLoop::TimeoutId _poll = 0;

    std::mutex _endedMutex;
    std::vector<int> _ended;
};

}  // namespace kit
