#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/sound/Limiter.h"

namespace kit {

class Sound;

// The mix of a run without an audio device, written to a WAV file: the channels the silent mixer plays are
// mixed by the run loop's clock as the device would mix them. Owned by the mixer while it records.
class MixRecorder {
public:
    // Interleaved 16-bit frames in the mixer's rate and channel count; the only format the mixer opens.
    static std::unique_ptr<MixRecorder> open(const std::string& path, int frequency, int channels,
                                             std::string& error);
    ~MixRecorder();
    MixRecorder(const MixRecorder&) = delete;
    MixRecorder& operator=(const MixRecorder&) = delete;

    // Every change below is applied at `nowMilliseconds`: what played until then is mixed first.
    // `offsetBytes` is where in the sound's samples the channel starts; `loops` as Sound::play has it.
    void start(double nowMilliseconds, int index, std::shared_ptr<Sound> sound, std::uint32_t offsetBytes,
               int loops, int mixVolume);
    void setVolume(double nowMilliseconds, int index, int mixVolume);
    void stop(double nowMilliseconds, int index);
    // Mixes up to the time and completes the file; false when it could not be written.
    bool finish(double nowMilliseconds);

    MixRecorder(std::FILE* file, std::string path, int frequency, int channels);

private:
    struct Voice {
        std::shared_ptr<Sound> sound;
        std::uint32_t offsetBytes;
        std::uint32_t positionBytes;
        int loopsLeft;
        int mixVolume;
    };

    void mixTo(double nowMilliseconds);
    void writeHeader();

    std::FILE* _file;
    std::string _path;
    int _frequency;
    int _channels;
    std::uint64_t _framesWritten = 0;
    bool _hasFailed = false;
    // By channel index, so they mix in the device's channel order.
    std::map<int, Voice> _voices;
    std::vector<std::int16_t> _block;
    Limiter _limiter;
};

}  // namespace kit
