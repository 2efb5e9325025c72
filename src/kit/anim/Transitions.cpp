/*
 * Turns a transition's name into a plain function over progress, so a tween looks the name up once
 * and afterwards calls through the pointer.
 */
#include "kit/anim/Transitions.h"

namespace kit {

Transitions::Curve Transitions::get(std::string_view name) {
    if (name == EASE_IN) return &easeIn;
    if (name == EASE_OUT) return &easeOut;
    if (name == EASE_IN_OUT) return &easeInOut;
    return &linear;
}

double Transitions::linear(double t) { return t; }
double Transitions::easeIn(double t) { return t * t; }
double Transitions::easeOut(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }
// Both branches give 0.5 at t = 0.5, so the halves meet without a jump.
double Transitions::easeInOut(double t) { return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t); }

}  // namespace kit
