/*
 * Plays sounds on a fixed set of mixer channels, through a device or silently by the run loop's
 * clock. Opening happens on first use; start then picks a channel and fills its slot in _channels,
 * which decides what counts as playing. With a device, ended channels are queued under a mutex and
 * a poll on the game thread completes them. Without one, a timeout as long as the sound does so.
 * While a recording runs, starts, volume changes and ends go to the recorder too.
 */
#include "kit/sound/SoundMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

constexpr const char* LOG_PREFIX = "[Sound] ";

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    // Gives the audio subsystem back on failure, so that the next attempt initialises it afresh
    // and can pick another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Maps 0 to 1 onto 0 to 128, so 0.5 gives 64.
int mixerVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// The volume the device mixes a channel with, as SDL_mixer derives it from the channel's, the sound's and the
// master volume.
int deviceMixVolume(double volume) {
    // Integer arithmetic throughout, multiplied before it is divided: at volume 0.5 the factor is
    // 8192 / 16384, so the result is half the master volume, rounded down.
    return SoundMixer::MASTER_VOLUME * (mixerVolume(volume) * MIX_MAX_VOLUME) / (MIX_MAX_VOLUME * MIX_MAX_VOLUME);
}

}  // namespace

SoundMixer::Format SoundMixer::format() {
    Format spec;
    if (Mix_QuerySpec(&spec.frequency, &spec.format, &spec.channels) == 0) return {};
    return spec;
}

// 16-bit stereo gives 2 × (16 / 8) = 4 bytes.
int SoundMixer::Format::frameBytes() const { return channels * (SDL_AUDIO_BITSIZE(format) / 8); }

SoundMixer& SoundMixer::instance() {
    static SoundMixer mixer;
    return mixer;
}

SoundMixer::~SoundMixer() {
    if (!_isOpen) return;
    // Both callbacks come off before anything is torn down, so the audio thread no longer enters
    // this object and the halts below queue no ends.
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    stopAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundMixer::open() {
    if (_isOpen) return true;
    Mix_Init(MIX_INIT_MP3);
    if (!openDevice()) {
        Log::line(std::string(LOG_PREFIX) + "no audio device (" + SDL_GetError() + "), sounds play silently");
        // The dummy driver still decodes, so sounds keep their lengths.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            Log::line(std::string(LOG_PREFIX) + "cannot open the mixer: " + Mix_GetError());
            return false;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // Asks which driver is running instead of relying on the fallback above, since the first
    // attempt can itself have opened the dummy driver.
    _isSilent = driver == nullptr || std::strcmp(driver, "dummy") == 0;
    Mix_AllocateChannels(CHANNELS);
    Mix_ReserveChannels(1);  // the music channel, so effects never take it
    Mix_ChannelFinished(&SoundMixer::onChannelEnded);
    if (!_isSilent) {
        const Format spec = format();
        if (spec.format == AUDIO_S16SYS) {
            // Made before the callback is installed, because the audio thread may call it straight
            // away. The lowered master volume leaves room for overlaps and the limiter's make-up
            // gain brings the level back, so the two belong together.
            _deviceLimiter = std::make_unique<Limiter>(spec.frequency, spec.channels, MAKE_UP_GAIN);
            Mix_SetPostMix(&SoundMixer::onMixed, this);
            Mix_MasterVolume(MASTER_VOLUME);
        } else {
            Log::line(std::string(LOG_PREFIX) + "the device mixes in another format: no headroom, loud overlaps clip");
        }
    }
    // Set only on success, so a call after a failed opening tries again.
    _isOpen = true;
    return true;
}

int SoundMixer::playingEffectCount() const {
    int count = 0;
    for (int index = MUSIC_CHANNEL + 1; index < CHANNELS; ++index) count += _channels[index] ? 1 : 0;
    return count;
}

std::vector<std::shared_ptr<SoundChannel>> SoundMixer::playingEffects() const {
    // Returns shared pointers in a list of its own, so a caller can stop channels while walking
    // it.
    std::vector<std::shared_ptr<SoundChannel>> playing;
    for (int index = MUSIC_CHANNEL + 1; index < CHANNELS; ++index) {
        if (_channels[index]) playing.push_back(_channels[index]);
    }
    return playing;
}

void SoundMixer::stopAll() {
    for (auto& channel : _channels) {
        if (channel) stop(*channel);
    }
}

bool SoundMixer::startRecording(const std::string& path, std::string& error) {
    if (!open()) {
        error = "no mixer";
        return false;
    }
    if (!_isSilent) {
        error = "the mix of an audio device is not recorded";
        return false;
    }
    const Format spec = format();
    if (spec.format != AUDIO_S16SYS) {
        error = "the mixer runs in a format that is not recorded";
        return false;
    }
    // The recorder learns of a channel in start, so sounds already playing at this point are not
    // in the recording.
    _recorder = MixRecorder::open(path, spec.frequency, spec.channels, error);
    return _recorder != nullptr;
}

bool SoundMixer::stopRecording() {
    if (!_recorder) return false;
    // Finishing at the present time also writes what has played since the last change.
    const bool isWritten = _recorder->finish(RunLoop::instance().getTimer());
    _recorder.reset();
    return isWritten;
}

std::shared_ptr<SoundChannel> SoundMixer::start(const std::shared_ptr<Sound>& sound, bool isMusic,
                                                double startMilliseconds, int loops, double volume) {
    if (!open()) return nullptr;
    // Stopping the old music empties its slot without a soundComplete.
    if (isMusic && _channels[MUSIC_CHANNEL]) stop(*_channels[MUSIC_CHANNEL]);

    const double start = std::clamp(startMilliseconds, 0.0, sound->lengthMilliseconds());
    Mix_Chunk* whole = sound->chunk();
    Mix_Chunk* played = whole;
    Mix_Chunk* offsetChunk = nullptr;
    if (start > 0) {
        const Format spec = format();
        // Counted in whole frames so that the offset never splits one: 1500 ms at 44100 Hz is
        // frame 66150, byte 264600 in 16-bit stereo.
        const auto frames = static_cast<Uint32>(start * spec.frequency / 1000.0);
        const Uint32 offset = std::min<Uint32>(frames * static_cast<Uint32>(spec.frameBytes()), whole->alen);
        if (offset < whole->alen) {
            // A second chunk over the same samples, with no copy. Since the mixer repeats a whole
            // chunk, the loops return to the start time and not to the sound's beginning.
            offsetChunk = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
            played = offsetChunk;
        }
    }
    // A start at or past the end plays nothing, yet the caller still gets a channel, which
    // completes through a zero timeout.
    const bool isEmpty = start >= sound->lengthMilliseconds();

    // The game thread alone starts channels, so a channel found idle here stays idle until it is started.
    int index = -1;
    if (isMusic) {
        index = MUSIC_CHANNEL;
    } else {
        for (int candidate = MUSIC_CHANNEL + 1; candidate < CHANNELS && index < 0; ++candidate) {
            // An effect takes the lowest idle channel. The slot is tested as well as the device
            // because a sound may have ended there without its end having been collected yet.
            if (!_channels[candidate] && (_isSilent || Mix_Playing(candidate) == 0)) index = candidate;
        }
    }
    if (index >= 0 && !_isSilent && !isEmpty) {
        // Set first, so that not one buffer is mixed at the channel's previous volume.
        Mix_Volume(index, mixerVolume(std::clamp(volume, 0.0, 1.0)));
        if (Mix_PlayChannel(index, played, loops) < 0) {
            Log::line(std::string(LOG_PREFIX) + "cannot play: " + Mix_GetError());
            index = -1;
        }
        // Any end of an earlier sound on this channel was queued before the channel could be started again.
        collectEnded(false);
    }
    if (index < 0) {
        // No SoundChannel has taken the view over on this path, so it is freed here.
        if (offsetChunk != nullptr) Mix_FreeChunk(offsetChunk);
        return nullptr;
    }

    auto channel = std::make_shared<SoundChannel>(sound, index, volume, offsetChunk);
    // Filled only after the collection above, so the end of an earlier sound at this index met an
    // empty slot and could not complete the new channel.
    _channels[index] = channel;
    if (_recorder && !isEmpty) {
        const auto offsetBytes = static_cast<std::uint32_t>(played->abuf - whole->abuf);
        _recorder->start(RunLoop::instance().getTimer(), index, sound, offsetBytes, loops,
                         deviceMixVolume(channel->_volume));
    }
    if (_isSilent || isEmpty) {
        if (loops >= 0 || isEmpty) {
            // A 1000 ms sound started at 400 with 2 loops lasts 600 × 3 = 1800 ms. An endless one
            // gets no timeout unless it is empty.
            const double duration = isEmpty ? 0 : (sound->lengthMilliseconds() - start) * (loops + 1);
            channel->_silentEnd = RunLoop::instance().setTimeout(
                [this, index] { complete(index, true); }, duration, channel->guard());
        }
    } else {
        schedulePoll();
    }
    return channel;
}

void SoundMixer::setVolume(SoundChannel& channel) {
    if (_recorder && _channels[channel._index].get() == &channel) {
        _recorder->setVolume(RunLoop::instance().getTimer(), channel._index, deviceMixVolume(channel._volume));
    }
    // A caller can keep a channel after its sound has ended; without the slot test its volume
    // would be applied to whatever plays at that index now.
    if (!_isSilent && _channels[channel._index].get() == &channel) Mix_Volume(channel._index, mixerVolume(channel._volume));
}

void SoundMixer::stop(SoundChannel& channel) {
    channel._isPlaying = false;
    if (channel._silentEnd != 0) {
        RunLoop::instance().clearTimeout(channel._silentEnd);
        channel._silentEnd = 0;
    }
    // Held in a local so that the channel outlives this call even if the slot had the last
    // reference.
    auto held = std::move(_channels[channel._index]);
    if (_recorder && held.get() == &channel) _recorder->stop(RunLoop::instance().getTimer(), channel._index);
    if (!_isSilent) {
        // The halt queues this channel's end, which finds the slot empty and is dropped.
        Mix_HaltChannel(channel._index);
        // May also complete other channels whose ends were waiting; their notices are posted, so
        // no listener runs inside this call.
        collectEnded(false);
    }
}

void SoundMixer::complete(int index, bool isDispatchedNow) {
    // Emptied before the notice goes out, so a listener can start a new sound on this channel. An
    // end that finds the slot empty is ignored, which makes a repeated or late one harmless.
    auto channel = std::move(_channels[index]);
    if (!channel) return;
    channel->_isPlaying = false;
    channel->_silentEnd = 0;
    if (_recorder) _recorder->stop(RunLoop::instance().getTimer(), index);
    auto dispatch = [channel] { channel->dispatchEventWith(SoundChannel::SOUND_COMPLETE); };
    if (isDispatchedNow) dispatch();
    else RunLoop::instance().post(std::move(dispatch));
}

void SoundMixer::collectEnded(bool isDispatchedNow) {
    std::vector<int> ended;
    {
        std::lock_guard<std::mutex> lock(_endedMutex);
        // Swapped out so that the lock is released before any channel completes. A listener that
        // halts a channel enters onChannelEnded on this same thread, which would otherwise lock
        // the mutex twice.
        ended.swap(_ended);
    }
    for (int index : ended) {
        if (index >= 0 && index < CHANNELS) complete(index, isDispatchedNow);
    }
}

void SoundMixer::schedulePoll() {
    if (_poll != 0) return;
    _poll = RunLoop::instance().setTimeout(
        [this] {
            // Cleared first, so that a sound started by a listener during the collection can
            // schedule the next poll; the loop below then finds it set and adds none.
            _poll = 0;
            collectEnded(true);
            // Polling goes on only while some slot is filled; the next start with a device sets it
            // going again.
            for (const auto& channel : _channels) {
                if (channel) {
                    schedulePoll();
                    break;
                }
            }
        },
        POLL_MILLISECONDS);
}

void SoundMixer::onMixed(void* mixer, std::uint8_t* stream, int length) {
    // On the audio thread, which alone uses the device's limiter.
    auto* limiter = static_cast<SoundMixer*>(mixer)->_deviceLimiter.get();
    // The length comes in bytes and the limiter counts samples over all channels: 4096 bytes are
    // 2048 samples.
    limiter->process(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t));
}

void SoundMixer::onChannelEnded(int index) {
    // On the audio thread: only queue it.
    auto& mixer = instance();
    std::lock_guard<std::mutex> lock(mixer._endedMutex);
    mixer._ended.push_back(index);
}

}  // namespace kit
