/*
 * Shows loading progress by scaling one circle over a fixed one; that scale is the sole store of
 * the ratio, so ratio() reads back the clamped value.
 */
#include "game/utils/ProgressBar.h"

#include <algorithm>

#include "kit/display/Image.h"
#include "kit/render/TextureAtlas.h"

namespace pelk {

namespace {

// With the pivot at the middle, scaling grows an image outwards from its centre, and the three
// images stay concentric.
std::shared_ptr<kit::Image> centredImage(const kit::TextureAtlas& atlas, std::string_view name) {
    auto image = std::make_shared<kit::Image>(atlas.getTexture(name));
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    return image;
}

}  // namespace

ProgressBar::ProgressBar(std::shared_ptr<kit::TextureAtlas> atlas) : _atlas(std::move(atlas)) {
    addChild(centredImage(*_atlas, "loadingCircle"));
    mProgCirc = centredImage(*_atlas, "loadingCircle");
    mProgCirc->setScale(0);
    addChild(mProgCirc);
    addChild(centredImage(*_atlas, "loadingText"));
}

double ProgressBar::ratio() const { return mProgCirc->scaleX(); }

// Both axes take the same value so the circle stays round: 1.7 gives 1, and -0.2 gives 0.
void ProgressBar::setRatio(double value) {
    // NaN clamps to nothing useful: treat it as no progress.
    const double ratio = value > 0 ? std::min(value, 1.0) : 0.0;
    mProgCirc->setScaleX(ratio);
    mProgCirc->setScaleY(ratio);
}

std::optional<double> ProgressBar::getProperty(std::string_view name) const {
    if (name == "ratio") return ratio();
    return kit::Sprite::getProperty(name);
}

bool ProgressBar::setProperty(std::string_view name, double value) {
    if (name != "ratio") return kit::Sprite::setProperty(name, value);
    setRatio(value);
    return true;
}

}  // namespace pelk
