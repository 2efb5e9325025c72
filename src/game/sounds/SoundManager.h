#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/SoundGroupData.h"
#include "game/sounds/SoundGroup.h"
#include "game/sounds/SoundLimit.h"
#include "kit/util/Random.h"

namespace kit {
class Sound;
class SoundChannel;
}  // namespace kit

namespace pelk {

class SoundInstance;

// The named sound groups with their limits, and the one gate of every sound effect, which honours the player's
// sound-effects option. The game uses the one instance(); music does not pass through here.
class SoundManager {
public:
    // Where groups find their sounds; the asset manager of Root unless a test replaces it: the loaded sound names that begin with a prefix (ordered by name without
    // regard to case), and a sound by name.
    struct SoundSource {
        std::function<std::vector<std::string>(const std::string& prefix)> names;
        std::function<std::shared_ptr<kit::Sound>(const std::string& name)> sound;
    };

    // Seeded once from the clock.
    static SoundManager& instance();
    // Tests make their own with a fixed seed.
    explicit SoundManager(std::uint64_t seed);
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Plays nothing and answers null while sound effects are off (or no channel is free). A volume of none plays
    // at full volume.
    static std::shared_ptr<kit::SoundChannel> playSoundFX(const std::shared_ptr<kit::Sound>& sound,
                                                          double startMilliseconds = 0, int loops = 0,
                                                          std::optional<double> volume = std::nullopt);

    void setSoundSource(SoundSource source) { _source = std::move(source); }

    // Builds the group on the first call for its name only; null, with a log line, when a sound is missing.
    std::shared_ptr<SoundGroup> addSoundGroup(const SoundGroupData& data);
    // Replaces any earlier limit of the name.
    void addLimit(const std::string& name, int instances, double delaySeconds);
    std::shared_ptr<SoundGroup> getSoundGroup(const std::string& name) const;
    std::shared_ptr<SoundLimit> getLimit(const std::string& name) const;
    // Each answers the instance that started, or null when nothing plays.
    std::shared_ptr<SoundInstance> playSoundGroup(const std::string& name, double volume = 1) {
        return playSoundGroupLimit(name, name, volume);
    }
    std::shared_ptr<SoundInstance> playSoundGroupLimit(const std::string& name, const std::string& limit,
                                                       double volume = 1);

private:
    std::map<std::string, std::shared_ptr<SoundGroup>, std::less<>> _groups;
    std::map<std::string, std::shared_ptr<SoundLimit>, std::less<>> _limits;
    // For the volume variation; each group's own generator is seeded from it.
    kit::SeededRandom _random;
    SoundSource _source;
};

}  // namespace pelk
