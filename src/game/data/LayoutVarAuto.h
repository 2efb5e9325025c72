#pragma once

#include <limits>
#include <string>
#include <vector>

#include "kit/layout/LayoutExpression.h"

namespace pelk {

// One variable of an automatic layout, evaluated over W, H and the variables above it; owned by its layout.
class LayoutVarAuto {
public:
    std::string name;
    std::string expression;
    // NaN until first evaluated.
    double value = std::numeric_limits<double>::quiet_NaN();

    void reequate(const kit::LayoutExpression& evaluator, const std::vector<double>& values);
};

}  // namespace pelk
