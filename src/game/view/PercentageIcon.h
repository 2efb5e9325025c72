#pragma once

#include <memory>

#include "kit/display/Sprite.h"

namespace kit {
class Image;
class TextField;
}  // namespace kit

namespace pelk {

// The title page's completion: a circle that grows with the value over a fixed circle, with the whole percent
// above the word "complete". Owned by the title page; holds only what it shows.
class PercentageIcon : public kit::Sprite {
public:
    // The text box in the icon's own units before the automatic layout adjusts it.
    static constexpr double TEXT_HEIGHT = 40;
    static constexpr double TEXT_FONT_SIZE = 30;
    static constexpr double PERCENT_Y = -35;
    static constexpr double LABEL_Y = -10;
    static constexpr double LABEL_FONT_FACTOR = 0.9;

    PercentageIcon();

    // 1 means complete; values outside 0 to 1 are clamped.
    void setPercentage(double value);

    const std::shared_ptr<kit::Image>& scaler() const { return _scaler; }
    const std::shared_ptr<kit::TextField>& textPercent() const { return _textPercent; }

private:
    std::shared_ptr<kit::Image> _scaler;
    std::shared_ptr<kit::TextField> _textPercent;
};

}  // namespace pelk
