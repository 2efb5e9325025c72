/*
 * Holds the state of one playing sound and passes volume changes and stops on to SoundMixer, which
 * clears the playing flag when the sound ends.
 */
#include "kit/sound/SoundChannel.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "kit/sound/Sound.h"
#include "kit/sound/SoundMixer.h"

namespace kit {

SoundChannel::SoundChannel(std::shared_ptr<Sound> sound, int index, double volume, Mix_Chunk* offsetChunk)
    : _sound(std::move(sound)), _index(index), _volume(std::clamp(volume, 0.0, 1.0)), _offsetChunk(offsetChunk) {}

SoundChannel::~SoundChannel() {
    if (_silentEnd != 0) RunLoop::instance().clearTimeout(_silentEnd);
    // Only the view is freed: the samples belong to the sound.
    if (_offsetChunk != nullptr) Mix_FreeChunk(_offsetChunk);
}

void SoundChannel::setVolume(double volume) {
    _volume = std::clamp(volume, 0.0, 1.0);
    // Once playing has ended, the value is just remembered, since the mixer channel may by then
    // carry another sound.
    if (_isPlaying) SoundMixer::instance().setVolume(*this);
}

void SoundChannel::stop() {
    if (_isPlaying) SoundMixer::instance().stop(*this);
}

}  // namespace kit
