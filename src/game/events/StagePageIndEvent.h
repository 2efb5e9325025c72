#pragma once

#include <string>

#include "kit/events/Event.h"

namespace pelk {

// A touch on one of the page indicator's icons, raised on the indicator itself; never bubbles.
class StagePageIndEvent : public kit::Event {
public:
    // An icon that can be chosen was touched; the indicator has moved its selection there.
    static constexpr const char* CHANGE = kit::Event::CHANGE;
    // A locked stage's icon was touched; the selection stays.
    static constexpr const char* TRIGGERED = kit::Event::TRIGGERED;

    StagePageIndEvent(std::string type, int index) : kit::Event(std::move(type), false), index(index) {}

    // The icon's place in the row: 0 for the title page's icon, k for the k-th stage.
    int index;
};

}  // namespace pelk
