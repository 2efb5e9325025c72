/*
 * Rebuilds in software, from the run loop's time, what a device would have played, and writes it
 * as a WAV file. A change to a voice first runs mixTo, which writes the frames up to that moment
 * with the voices as they were, so the change lands at its own place in the file. Blocks are
 * summed from the voices, passed through the limiter and appended. The header is written at
 * opening to hold its place and again at the finish with the final size.
 */
#include "kit/sound/MixRecorder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "kit/sound/Sound.h"
#include "kit/sound/SoundMixer.h"

namespace kit {

namespace {

constexpr std::size_t BLOCK_FRAMES = 4096;
constexpr long HEADER_BYTES = 44;

// Stores the lowest byte first whatever the machine's own order: 44100 (0xAC44) in four bytes
// becomes 44 AC 00 00.
void putLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::unique_ptr<MixRecorder> MixRecorder::open(const std::string& path, int frequency, int channels,
                                               std::string& error) {
    if (frequency <= 0 || channels <= 0) {
        error = "no mixer format";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path;
        return nullptr;
    }
    auto recorder = std::make_unique<MixRecorder>(file, path, frequency, channels);
    recorder->writeHeader();
    return recorder;
}

MixRecorder::MixRecorder(std::FILE* file, std::string path, int frequency, int channels)
    : _file(file),
      _path(std::move(path)),
      _frequency(frequency),
      _channels(channels),
      _limiter(frequency, channels, SoundMixer::MAKE_UP_GAIN) {}

MixRecorder::~MixRecorder() {
    if (_file) std::fclose(_file);
}

void MixRecorder::start(double nowMilliseconds, int index, std::shared_ptr<Sound> sound, std::uint32_t offsetBytes,
                        int loops, int mixVolume) {
    mixTo(nowMilliseconds);
    // Replaces whatever the index held. The offset goes in twice: as the point each loop returns
    // to and as the current position.
    _voices[index] = Voice{std::move(sound), offsetBytes, offsetBytes, loops, mixVolume};
}

void MixRecorder::setVolume(double nowMilliseconds, int index, int mixVolume) {
    mixTo(nowMilliseconds);
    // The mixing above may just have ended and erased this voice; the change then has nothing to
    // act on.
    if (auto found = _voices.find(index); found != _voices.end()) found->second.mixVolume = mixVolume;
}

void MixRecorder::stop(double nowMilliseconds, int index) {
    mixTo(nowMilliseconds);
    _voices.erase(index);
}

bool MixRecorder::finish(double nowMilliseconds) {
    mixTo(nowMilliseconds);
    _voices.clear();
    writeHeader();
    const bool isClosed = std::fclose(_file) == 0;
    _file = nullptr;
    return isClosed && !_hasFailed;
}

void MixRecorder::mixTo(double nowMilliseconds) {
    if (_file == nullptr) return;
    // The target counts from time zero, not from the last call, so rounding does not add up, and
    // time before the first sound is written as silence. At 44100 Hz, 100 ms is frame 4410,
    // written as blocks of 4096 and 314. A time already passed writes nothing.
    const auto target = static_cast<std::uint64_t>(std::max(0.0, nowMilliseconds) * _frequency / 1000.0);
    const std::size_t frameBytes = static_cast<std::size_t>(_channels) * sizeof(std::int16_t);
    while (_framesWritten < target) {
        const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(BLOCK_FRAMES, target - _framesWritten));
        // Zeroed because the voices are added onto it; with no voices the block stays silent.
        _block.assign(frames * static_cast<std::size_t>(_channels), 0);
        auto* out = reinterpret_cast<Uint8*>(_block.data());
        const std::size_t length = frames * frameBytes;
        for (auto voice = _voices.begin(); voice != _voices.end();) {
            const Mix_Chunk* chunk = voice->second.sound->chunk();
            std::size_t at = 0;
            // As the device does: each channel added with its volume, the sum held to 16 bits at every addition.
            while (at < length && voice->second.positionBytes < chunk->alen) {
                const std::size_t part = std::min<std::size_t>(length - at, chunk->alen - voice->second.positionBytes);
                // A voice at volume 0 is not mixed but still moves on, so it is at the right place
                // when its volume is raised.
                if (voice->second.mixVolume > 0) {
                    SDL_MixAudioFormat(out + at, chunk->abuf + voice->second.positionBytes, AUDIO_S16SYS,
                                       static_cast<Uint32>(part), voice->second.mixVolume);
                }
                at += part;
                voice->second.positionBytes += static_cast<std::uint32_t>(part);
                // With 2 loops left the sound restarts twice and is heard three times. A negative
                // count is never lowered, so it repeats until stopped.
                if (voice->second.positionBytes >= chunk->alen && voice->second.loopsLeft != 0) {
                    if (voice->second.loopsLeft > 0) --voice->second.loopsLeft;
                    voice->second.positionBytes = voice->second.offsetBytes;
                }
            }
            voice = voice->second.positionBytes >= chunk->alen ? _voices.erase(voice) : std::next(voice);
        }
        _limiter.process(_block.data(), _block.size());
        if (std::fwrite(_block.data(), frameBytes, frames, _file) != frames) _hasFailed = true;
        // Counted even after a failed write, or this loop would never end; finish reports the
        // failure.
        _framesWritten += frames;
    }
}

void MixRecorder::writeHeader() {
    const auto dataBytes = static_cast<std::uint32_t>(_framesWritten * static_cast<std::uint64_t>(_channels) * 2);
    std::uint8_t header[HEADER_BYTES] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The RIFF size leaves out its own first 8 bytes: 44 − 8 = 36, plus the samples.
    putLittle(header + 4, 36 + dataBytes, 4);
    putLittle(header + 16, 16, 4);
    putLittle(header + 20, 1, 2);  // integer PCM
    putLittle(header + 22, static_cast<std::uint32_t>(_channels), 2);
    putLittle(header + 24, static_cast<std::uint32_t>(_frequency), 4);
    putLittle(header + 28, static_cast<std::uint32_t>(_frequency * _channels * 2), 4);
    putLittle(header + 32, static_cast<std::uint32_t>(_channels * 2), 2);
    putLittle(header + 34, 16, 2);
    std::copy_n("data", 4, header + 36);
    putLittle(header + 40, dataBytes, 4);
    const long end = std::ftell(_file);
    std::fseek(_file, 0, SEEK_SET);
    if (std::fwrite(header, 1, HEADER_BYTES, _file) != HEADER_BYTES) _hasFailed = true;
    // Goes back to the end of the samples; at opening, the position is already right after the
    // header.
    if (end > HEADER_BYTES) std::fseek(_file, end, SEEK_SET);
}

}  // namespace kit
