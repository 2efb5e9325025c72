#pragma once

#include <string>
#include <vector>

#include "kit/layout/LayoutExpression.h"

namespace pelk {

// One property of an automatic-layout item: the field to set, its expression and its anchor; owned by its item.
class LayoutPropertyAuto {
public:
    std::string property;
    std::string value;
    int anchor = 0;
    // Read and kept; nothing uses it.
    double yIntercept = 0;

    // Compiles the expression afresh, evaluates it and applies the anchor over a stage of width × height.
    double evaluate(const kit::LayoutExpression& expression, const std::vector<double>& values, double width,
                    double height) const;
};

}  // namespace pelk
