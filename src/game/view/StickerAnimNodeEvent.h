#pragma once

#include "kit/events/Event.h"

namespace pelk {

// Sent on a StickerAnimNode whenever its x or y is set; never bubbles, carries nothing.
class StickerAnimNodeEvent : public kit::Event {
public:
    static constexpr const char* MOVED = "onSANMoved";

    StickerAnimNodeEvent() : kit::Event(MOVED, false) {}
};

}  // namespace pelk
