/*
 * Evaluates a property's expression and then shifts or scales the result according to its anchor.
 */
#include "game/data/LayoutPropertyAuto.h"

#include "game/data/LayoutItemAuto.h"

namespace pelk {

double LayoutPropertyAuto::evaluate(const kit::LayoutExpression& expression, const std::vector<double>& values,
                                    double width, double height) const {
    const double v = expression.evaluate(expression.compile(value), values);
    // On a stage 960 wide, -20 anchored right gives 940 and 10 anchored to centerX gives 490. The
    // percentage anchors take a fraction, so 0.25 gives 240.
    switch (anchor) {
        case LayoutItemAuto::ANCHOR_CENTERX: return v + width / 2;
        case LayoutItemAuto::ANCHOR_CENTERY: return v + height / 2;
        case LayoutItemAuto::ANCHOR_R: return v + width;
        case LayoutItemAuto::ANCHOR_B: return v + height;
        case LayoutItemAuto::ANCHOR_PERC_HORIZ: return v * width;
        case LayoutItemAuto::ANCHOR_PERC_VERT: return v * height;
        // Top and left need no shift because their edges lie at 0; custom and no anchor also
        // return the plain value.
        default: return v;
    }
}

}  // namespace pelk
