/*
 * Turns MP3 bytes into samples in the mixer's format over a chain of run loop timeouts. The first
 * slice gives all the bytes to mpg123; each slice then reads PCM, pushes it through an SDL audio
 * stream that converts it, collects what is ready and schedules the next. When the decoder runs
 * out, the stream is flushed and the collected samples become a Sound. Results and errors leave
 * through finish, which calls back at most once.
 */
#include "kit/sound/SoundDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

#include "kit/sound/Sound.h"
#include "kit/sound/SoundMixer.h"
#include "kit/time/RunLoop.h"

namespace kit {

void SoundDecoder::decode(std::vector<std::uint8_t> bytes, Callback onDecoded, Guard owner) {
    auto decoder = std::make_shared<SoundDecoder>(std::move(bytes), std::move(onDecoded), std::move(owner));
    // Not in the frame that asks, which is a busy one (the menu music is asked for in the start-up's first).
    decoder->schedule(FRAME_MILLISECONDS);
}

SoundDecoder::SoundDecoder(std::vector<std::uint8_t> bytes, Callback onDecoded, Guard owner)
    : _bytes(std::move(bytes)), _onDecoded(std::move(onDecoded)), _owner(std::move(owner)) {}

SoundDecoder::~SoundDecoder() {
    if (_decoder) mpg123_delete(_decoder);
    if (_stream) SDL_FreeAudioStream(_stream);
}

void SoundDecoder::schedule(double milliseconds) {
    // The captured pointer is what keeps the decoder alive between slices. When a slice schedules
    // no other, that reference goes and the destructor frees both library handles, so the early
    // returns need no cleanup.
    RunLoop::instance().setTimeout([self = shared_from_this()] { self->decodeSlice(); }, milliseconds, _owner);
}

void SoundDecoder::decodeSlice() {
    if (!_isFed) {
        _isFed = true;
        // Opened before any decoding, because openStream and takeConverted ask for the mixer's
        // format.
        if (!SoundMixer::instance().open()) return finish(nullptr, std::string("no audio mixer: ") + Mix_GetError());
        if (_bytes.empty()) return finish(nullptr, "no bytes");
        int result = MPG123_OK;
        _decoder = mpg123_new(nullptr, &result);
        if (!_decoder) return finish(nullptr, std::string("cannot decode sound: ") + mpg123_plain_strerror(result));
        mpg123_param(_decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // 16-bit samples at whatever rate and channels the file has; the stream converts them to the mixer's.
        mpg123_format_none(_decoder);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i) {
            mpg123_format(_decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        if (mpg123_open_feed(_decoder) != MPG123_OK ||
            mpg123_feed(_decoder, _bytes.data(), _bytes.size()) != MPG123_OK) {
            return finish(nullptr, std::string("cannot decode sound: ") + mpg123_strerror(_decoder));
        }
        // mpg123 has copied the input into its own buffers, so this copy can go now.
        _bytes = {};
    }
    unsigned char buffer[16384];
    std::size_t sliceBytes = 0;
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(_decoder, buffer, sizeof buffer, &done);
        // Reported before the first samples, so the stream exists by the time there is something
        // to put into it. No samples come with this result.
        if (result == MPG123_NEW_FORMAT) {
            std::string error;
            if (!openStream(error)) return finish(nullptr, error);
            continue;
        }
        if (done > 0 && _stream && SDL_AudioStreamPut(_stream, buffer, static_cast<int>(done)) != 0) {
            return finish(nullptr, std::string("cannot convert sound: ") + SDL_GetError());
        }
        sliceBytes += done;
        // The whole file was fed at once, so a call for more input means the end just as
        // MPG123_DONE does. The test follows the put above because the last samples can come with
        // either result.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
        if (result != MPG123_OK) return finish(nullptr, std::string("cannot decode sound: ") + mpg123_strerror(_decoder));
        // 16-bit samples, two bytes each.
        if (static_cast<double>(sliceBytes) >= SLICE_SECONDS * static_cast<double>(_rate) * _channels * 2) {
            // For 44100 Hz stereo, 2 s is 352800 bytes, reached on the 22nd full read of 16384.
            takeConverted();
            schedule(FRAME_MILLISECONDS);
            return;
        }
    }
    if (!_stream) return finish(nullptr, "cannot decode sound: no audio in the bytes");
    // The converter holds back some samples while it waits for more input; without the flush the
    // end of the sound would be missing.
    SDL_AudioStreamFlush(_stream);
    takeConverted();
    if (_samples.empty()) return finish(nullptr, "cannot decode sound: no audio in the bytes");
    finish(Sound::fromSamples(std::move(_samples)), {});
}

void SoundDecoder::takeConverted() {
    const int available = SDL_AudioStreamAvailable(_stream);
    if (available <= 0) return;
    if (_samples.empty()) {
        // The whole piece's room at once where the file tells its length, so that no slice copies what came before.
        const SoundMixer::Format mixer = SoundMixer::format();
        // Counted in frames at the file's rate, and negative when unknown. For example, 48000
        // frames at 48000 Hz become 44100 frames at 44100 Hz, or 176400 bytes in 16-bit stereo. It
        // only sizes the reservation; the vector still grows if more arrives.
        const off_t length = mpg123_length(_decoder);
        if (length > 0 && _rate > 0) {
            const double bytes =
                static_cast<double>(length) * mixer.frequency / static_cast<double>(_rate) * mixer.frameBytes();
            _samples.reserve(static_cast<std::size_t>(bytes) + static_cast<std::size_t>(available));
        }
    }
    const std::size_t at = _samples.size();
    _samples.resize(at + static_cast<std::size_t>(available));
    const int got = SDL_AudioStreamGet(_stream, _samples.data() + at, available);
    // Trims the room to what was really delivered; a negative result, an error, counts as nothing.
    _samples.resize(at + static_cast<std::size_t>(std::max(0, got)));
}

bool SoundDecoder::openStream(std::string& error) {
    if (_stream) {
        error = "cannot decode sound: its format changes in mid-file";
        return false;
    }
    int encoding = 0;
    mpg123_getformat(_decoder, &_rate, &_channels, &encoding);
    const SoundMixer::Format mixer = SoundMixer::format();
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(_channels), static_cast<int>(_rate), mixer.format,
                           static_cast<Uint8>(mixer.channels), mixer.frequency);
    if (!stream) {
        error = std::string("cannot convert sound: ") + SDL_GetError();
        return false;
    }
    _stream = stream;
    return true;
}

void SoundDecoder::finish(std::shared_ptr<Sound> sound, const std::string& error) {
    // Taken out of the member before the call, so a second finish finds no callback, and whatever
    // the callback captured is released on return.
    auto onDecoded = std::move(_onDecoded);
    _onDecoded = nullptr;
    if (onDecoded && _owner.isAlive()) onDecoded(std::move(sound), error);
}

}  // namespace kit
