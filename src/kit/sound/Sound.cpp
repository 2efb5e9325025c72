/*
 * Makes sounds from encoded bytes or from ready samples and hands their playing to SoundMixer.
 * Both ways open the mixer first, since a chunk's samples and its computed length depend on the
 * format the mixer runs in. A sound owns its chunk, and must itself be held by a shared pointer,
 * because playing passes one on.
 */
#include "kit/sound/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"

namespace kit {

std::shared_ptr<Sound> Sound::fromBytes(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (!SoundMixer::instance().open()) {
        if (error) *error = std::string("no audio mixer: ") + Mix_GetError();
        return nullptr;
    }
    if (bytes.empty()) {
        if (error) *error = "no bytes";
        return nullptr;
    }
    // Reads the vector in place, which is enough: the loaded chunk has decoded samples of its own.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here rather than by the mixer, which leaves the stream open when it finds no decoder.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (stream) SDL_RWclose(stream);
    if (chunk == nullptr) {
        if (error) *error = std::string("cannot decode sound: ") + Mix_GetError();
        return nullptr;
    }
    return std::make_shared<Sound>(chunk, lengthOf(*chunk));
}

std::shared_ptr<Sound> Sound::fromSamples(std::vector<std::uint8_t> samples) {
    if (!SoundMixer::instance().open() || samples.empty()) return nullptr;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    if (chunk == nullptr) return nullptr;
    auto sound = std::make_shared<Sound>(chunk, lengthOf(*chunk));
    // The vector's buffer moves with it, so the chunk's pointer stays good.
    sound->_samples = std::move(samples);
    return sound;
}

double Sound::lengthOf(const Mix_Chunk& chunk) {
    const SoundMixer::Format mixer = SoundMixer::format();
    // At 44100 Hz with 4-byte frames this is 176.4, so 176400 bytes last 1000 ms; with no open
    // mixer the length is 0.
    const double bytesPerMillisecond = mixer.frequency * mixer.frameBytes() / 1000.0;
    return bytesPerMillisecond > 0 ? chunk.alen / bytesPerMillisecond : 0;
}

Sound::Sound(Mix_Chunk* chunk, double lengthMilliseconds) : _chunk(chunk), _lengthMilliseconds(lengthMilliseconds) {}

// For a chunk made over ready samples this frees only the chunk; the buffer goes with the vector
// afterwards.
Sound::~Sound() { Mix_FreeChunk(_chunk); }

std::shared_ptr<SoundChannel> Sound::play(double startMilliseconds, int loops, double volume) {
    return SoundMixer::instance().start(shared_from_this(), false, startMilliseconds, loops, volume);
}

std::shared_ptr<SoundChannel> Sound::playMusic(int loops, double volume) {
    return SoundMixer::instance().start(shared_from_this(), true, 0, loops, volume);
}

}  // namespace kit
