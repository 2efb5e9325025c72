#pragma once

#include "kit/events/Event.h"

namespace kit {

// The window or screen changed size: its new size in pixels. Sent by the stage.
class ResizeEvent : public Event {
public:
    ResizeEvent(int width, int height) : Event(Event::RESIZE), width(width), height(height) {}

    int width;
    int height;
};

}  // namespace kit
