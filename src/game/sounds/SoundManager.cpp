/*
 * Builds named sound groups from the sounds that share a prefix, gives each a limit under the same
 * name, and plays a random member on request. A request passes the limit check, the group's pick
 * and the volume variation, then becomes a SoundInstance that starts through playSoundFX, where
 * the player's option is tested. An unknown group plays nothing, while a name without a limit
 * plays unrestricted.
 */
#include "game/sounds/SoundManager.h"

#include <chrono>

#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/sounds/SoundInstance.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/util/Log.h"

namespace pelk {

SoundManager& SoundManager::instance() {
    static SoundManager manager(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return manager;
}

namespace {

// The loaded sounds of the asset manager, looked up at the moment of use.
SoundManager::SoundSource assetManagerSounds() {
    return {[](const std::string& prefix) {
                const auto assets = Root::assets;
                return assets ? assets->getSoundNames(prefix) : std::vector<std::string>{};
            },
            [](const std::string& name) {
                const auto assets = Root::assets;
                return assets ? assets->getSound(name) : nullptr;
            }};
}

}  // namespace

SoundManager::SoundManager(std::uint64_t seed) : _random(seed), _source(assetManagerSounds()) {}

std::shared_ptr<kit::SoundChannel> SoundManager::playSoundFX(const std::shared_ptr<kit::Sound>& sound,
                                                             double startMilliseconds, int loops,
                                                             std::optional<double> volume) {
    if (!sound || !GameState::instance().enabledSoundFX()) return nullptr;
    return sound->play(startMilliseconds, loops, volume.value_or(1));
}

std::shared_ptr<SoundGroup> SoundManager::addSoundGroup(const SoundGroupData& data) {
    // A repeated name keeps its first group and limit, even when the new data differs.
    if (auto existing = getSoundGroup(data.name)) return existing;
    auto group = std::make_shared<SoundGroup>(_random.nextBits());
    const auto names = _source.names ? _source.names(data.soundsPrefix) : std::vector<std::string>{};
    for (const auto& name : names) {
        auto sound = _source.sound ? _source.sound(name) : nullptr;
        if (!sound) {
            kit::Log::line("[Sound Manager] couldn't find sound: " + name);
            // Nothing has been stored yet, so one missing sound leaves no partial group behind and
            // a later call tries again.
            return nullptr;
        }
        group->addSound(std::move(sound));
    }
    group->varyVolume = data.volumeVary;
    _groups[data.name] = group;
    // Sharing the group's name is what lets playSoundGroup find this limit.
    addLimit(data.name, data.maxInstances, data.minDelay);
    return group;
}

void SoundManager::addLimit(const std::string& name, int instances, double delaySeconds) {
    _limits[name] = std::make_shared<SoundLimit>(instances, delaySeconds);
}

std::shared_ptr<SoundGroup> SoundManager::getSoundGroup(const std::string& name) const {
    const auto found = _groups.find(name);
    return found == _groups.end() ? nullptr : found->second;
}

std::shared_ptr<SoundLimit> SoundManager::getLimit(const std::string& name) const {
    const auto found = _limits.find(name);
    return found == _limits.end() ? nullptr : found->second;
}

std::shared_ptr<SoundInstance> SoundManager::playSoundGroupLimit(const std::string& name,
                                                                 const std::string& limitName, double volume) {
    const auto group = getSoundGroup(name);
    if (!group) return nullptr;
    const auto limit = getLimit(limitName);
    // Asked before the draw, so a refused request leaves the group's last pick unchanged.
    if (limit && !limit->canPlay()) return nullptr;
    auto sound = group->getRandomSound();
    if (!sound) return nullptr;
    if (group->varyVolume != 0) volume -= group->varyVolume * _random.nextDouble();
    // Variation can use up a quiet request: 0.2 less 0.3 * 0.8 is -0.04, which is dropped before
    // it counts against the limit.
    if (volume <= 0) return nullptr;
    auto instance = std::make_shared<SoundInstance>(std::move(sound), limit, volume);
    instance->play();
    // An instance whose sound did not start has no channel, so the caller gets null.
    return instance->channel() ? instance : nullptr;
}

}  // namespace pelk
