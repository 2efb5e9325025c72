/*
 * Picks touches out of the event's list by object and phase: an empty phase matches every phase,
 * and a touch counts for an object when its target is that object or lies below it.
 */
#include "kit/input/TouchEvent.h"

namespace kit {

std::shared_ptr<Touch> TouchEvent::getTouch(const DisplayObject* target, std::string_view phase) const {
    for (const auto& touch : _touches) {
        if ((phase.empty() || touch->phase() == phase) && touch->isTouching(target)) return touch;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Touch>> TouchEvent::getTouches(const DisplayObject* target, std::string_view phase) const {
    std::vector<std::shared_ptr<Touch>> found;
    for (const auto& touch : _touches) {
        if ((phase.empty() || touch->phase() == phase) && touch->isTouching(target)) found.push_back(touch);
    }
    return found;
}

}  // namespace kit
