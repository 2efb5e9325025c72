#pragma once

#include <optional>
#include <string_view>

#include "kit/anim/PropertyTarget.h"

namespace kit {

class SoundChannel;

// A volume setting kept apart from any channel, so that a fade can run on it (its "volume" property) whether or
// not a channel is playing, and be applied to one at each step. Shared (std::shared_ptr) so tweens can hold it.
class SoundTransform : public PropertyTarget {
public:
    explicit SoundTransform(double volume = 1) : volume(volume) {}

    // Sets the channel's volume to this one; nothing without a channel.
    void applyTo(SoundChannel* channel) const;

    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

    // 0 (silent) to 1.
    double volume;
};

}  // namespace kit
