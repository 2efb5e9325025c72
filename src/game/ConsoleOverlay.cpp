/*
 * Hands out one shared console from a function-local static, initialised once even between
 * threads.
 */
#include "game/ConsoleOverlay.h"

namespace pelk {

const std::shared_ptr<ConsoleOverlay>& ConsoleOverlay::instance() {
    static const std::shared_ptr<ConsoleOverlay> overlay = std::make_shared<ConsoleOverlay>();
    return overlay;
}

}  // namespace pelk
