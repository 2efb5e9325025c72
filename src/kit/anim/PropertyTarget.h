#pragma once

#include <optional>
#include <string_view>

namespace kit {

// Named numeric properties ("x", "alpha", "width" …) that tweens and the layout code set by name.
// A name the object lacks is refused: getProperty answers none and setProperty false.
class PropertyTarget {
public:
    virtual ~PropertyTarget() = default;
    virtual std::optional<double> getProperty(std::string_view name) const = 0;
    virtual bool setProperty(std::string_view name, double value) = 0;
};

}  // namespace kit
