#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/util/Guard.h"

typedef struct mpg123_handle_struct mpg123_handle;
typedef struct _SDL_AudioStream SDL_AudioStream;

namespace kit {

class Sound;

// Decodes an MP3 a slice a frame on the game thread, so that a long piece (the menu music, 72 s, whose whole
// decoding costs 60 ms) never holds up one frame; the result is the same sound Sound::fromBytes makes. The run loop
// holds a decoding between its slices.
class SoundDecoder : public std::enable_shared_from_this<SoundDecoder> {
public:
    // Sound decoded a slice: about 2 ms of CPU on the build machine.
    static constexpr double SLICE_SECONDS = 2;
    static constexpr double FRAME_MILLISECONDS = 1000.0 / 60;

    // The sound, or none and the reason it did not decode.
    using Callback = std::function<void(std::shared_ptr<Sound> sound, const std::string& error)>;

    // The first slice comes a frame later. Never calls back within this call, nor once `owner` is gone.
    static void decode(std::vector<std::uint8_t> bytes, Callback onDecoded, Guard owner = {});

    SoundDecoder(std::vector<std::uint8_t> bytes, Callback onDecoded, Guard owner);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

private:
    void schedule(double milliseconds);
    void decodeSlice();
    // False, with the reason, when the stream's format cannot be converted to the mixer's.
    bool openStream(std::string& error);
    // Takes what the stream has converted so far, so that the last slice has only its own part to take.
    void takeConverted();
    void finish(std::shared_ptr<Sound> sound, const std::string& error);

    std::vector<std::uint8_t> _bytes;
    Callback _onDecoded;
    Guard _owner;
    mpg123_handle* _decoder = nullptr;
    SDL_AudioStream* _stream = nullptr;
    // The file's format, read when its stream opens.
    long _rate = 0;
    int _channels = 0;
    bool _isFed = false;
    // In the mixer's format, a slice at a time.
    std::vector<std::uint8_t> _samples;
};

}  // namespace kit
