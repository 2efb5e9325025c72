#pragma once

#include <memory>

#include "kit/display/Sprite.h"

namespace kit {
class Image;
class TextureAtlas;
}  // namespace kit

namespace pelk {

// The loading circle: a fixed circle, a copy that grows over it with the loading, and the loading text on top.
// Made and owned by the root scene while it loads.
class ProgressBar : public kit::Sprite {
public:
    // The atlas holds "loadingCircle" and "loadingText".
    explicit ProgressBar(std::shared_ptr<kit::TextureAtlas> atlas);

    // The growing circle's scale; written values are clamped to [0, 1].
    double ratio() const;
    void setRatio(double value);

    // Adds "ratio", so that the loading can be tweened.
    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

private:
    std::shared_ptr<kit::Image> mProgCirc;
    std::shared_ptr<kit::TextureAtlas> _atlas;
};

}  // namespace pelk
