#pragma once

#include <functional>
#include <string_view>

namespace kit {

// Easing curves over progress 0..1. We use the quadratic family: easeIn t², easeOut 1 − (1 − t)², and easeInOut
// joining the two at the half.
class Transitions {
public:
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* EASE_IN = "easeIn";
    static constexpr const char* EASE_OUT = "easeOut";
    static constexpr const char* EASE_IN_OUT = "easeInOut";

    using Curve = double (*)(double);
    // Unknown names are linear.
    static Curve get(std::string_view name);

    static double linear(double t);
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
};

}  // namespace kit
