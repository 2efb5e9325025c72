#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "kit/events/Event.h"
#include "kit/input/Touch.h"

namespace kit {

class DisplayObject;

// "touch": the touches of one step of input, sent to the target of each changed touch and bubbling up.
// Every touch on the stage is listed; those that did not change in this step are "stationary".
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::vector<std::shared_ptr<Touch>> touches) : Event(TOUCH, true), _touches(std::move(touches)) {}

    const std::vector<std::shared_ptr<Touch>>& touches() const { return _touches; }
    // The first touch on the object (or its descendants), in the phase when one is given; null if none.
    std::shared_ptr<Touch> getTouch(const DisplayObject* target, std::string_view phase = {}) const;
    std::vector<std::shared_ptr<Touch>> getTouches(const DisplayObject* target, std::string_view phase = {}) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<std::shared_ptr<Touch>> _touches;
};

}  // namespace kit
