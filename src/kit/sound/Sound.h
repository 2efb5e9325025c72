#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace kit {

class SoundChannel;

// A decoded sound (MP3 or any format the mixer reads), ready to play any number of times at once. Shared: its
// playing channels keep it alive.
class Sound : public std::enable_shared_from_this<Sound> {
public:
    static constexpr int LOOP_FOREVER = -1;

    // None when the bytes are no sound the mixer can decode; `error` then says why.
    static std::shared_ptr<Sound> fromBytes(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    // Samples already in the open mixer's format (SoundDecoder makes them); none when the mixer cannot open.
    static std::shared_ptr<Sound> fromSamples(std::vector<std::uint8_t> samples);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    double lengthMilliseconds() const { return _lengthMilliseconds; }

    // Plays from `startMilliseconds`, then `loops` more times from there (LOOP_FOREVER: until stopped), at a volume
    // from 0 to 1. None when all effect channels are busy.
    std::shared_ptr<SoundChannel> play(double startMilliseconds = 0, int loops = 0, double volume = 1);
    // Plays on the one music channel, replacing the music that plays there.
    std::shared_ptr<SoundChannel> playMusic(int loops = LOOP_FOREVER, double volume = 1);

    Mix_Chunk* chunk() const { return _chunk; }

    Sound(Mix_Chunk* chunk, double lengthMilliseconds);

private:
    static double lengthOf(const Mix_Chunk& chunk);

    Mix_Chunk* _chunk;
    double _lengthMilliseconds;
    // The samples of a sound made from them: the chunk only points at them.
    std::vector<std::uint8_t> _samples;
};

}  // namespace kit
