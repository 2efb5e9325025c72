/*
 * Numbers each new context from a counter that only grows.
 */
#include "kit/render/GlContext.h"

namespace kit {

std::uint64_t GlContext::contextMade() {
    _generation = ++_counter;
    return _generation;
}

}  // namespace kit
