#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sound/Limiter.h"
#include "kit/sound/MixRecorder.h"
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
    // The mixer's master volume, of SDL_mixer's 128: channels are summed 12 dB down, so that four sounds at full
    // scale overlap without the sum being held at 16 bits, and the limiter brings the 12 dB back.
    static constexpr int MASTER_VOLUME = 32;
    static constexpr double MAKE_UP_GAIN = 128.0 / MASTER_VOLUME;

    // The format the open mixer runs in; all zero when it is not open.
    struct Format {
        int frequency = 0;
        std::uint16_t format = 0;
        int channels = 0;
        // The bytes of one sample on every channel.
        int frameBytes() const;
    };
    static Format format();

    static SoundMixer& instance();

    // Opens the device on first use; false when not even a silent device could be had.
    bool open();
    bool isSilent() const { return _isSilent; }
    int playingEffectCount() const;
    // The channels playing effects now, in channel order; lets tests and meters see what plays and how loud.
    std::vector<std::shared_ptr<SoundChannel>> playingEffects() const;
    // Stops every channel without completion notices; for tests and shutdown.
    void stopAll();
    // Without a device, writes what plays from now on to a WAV file, as the device would have mixed it; false
    // (with the reason) when there is a device or the file cannot be written.
    bool startRecording(const std::string& path, std::string& error);
    // Completes the file with what played up to now; false when it could not be written.
    bool stopRecording();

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
    static void onMixed(void* mixer, std::uint8_t* stream, int length);

    std::unique_ptr<MixRecorder> _recorder;
    bool _isOpen = false;
    bool _isSilent = false;
    std::array<std::shared_ptr<SoundChannel>, CHANNELS> _channels;
    RunLoop::TimeoutId _poll = 0;

    // Touched only by the audio thread once the device is open.
    std::unique_ptr<Limiter> _deviceLimiter;

    std::mutex _endedMutex;
    std::vector<int> _ended;
};

}  // namespace kit
