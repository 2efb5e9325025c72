/*
 * Holds one number that a tween can drive by name; setting it reaches no channel until applyTo
 * passes it on, and any other property name is refused.
 */
#include "kit/sound/SoundTransform.h"

#include "kit/sound/SoundChannel.h"

namespace kit {

namespace {
constexpr std::string_view VOLUME = "volume";
}

void SoundTransform::applyTo(SoundChannel* channel) const {
    if (channel) channel->setVolume(volume);
}

std::optional<double> SoundTransform::getProperty(std::string_view name) const {
    if (name == VOLUME) return volume;
    return std::nullopt;
}

bool SoundTransform::setProperty(std::string_view name, double value) {
    if (name != VOLUME) return false;
    volume = value;
    return true;
}

}  // namespace kit
