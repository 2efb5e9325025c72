#pragma once

#include <string>
#include <vector>

#include "kit/events/Event.h"

namespace kit {

// The game was started, or brought back, with arguments. Sent by LaunchArguments.
class InvokeEvent : public Event {
public:
    static constexpr const char* INVOKE = "invoke";

    explicit InvokeEvent(std::vector<std::string> arguments) : Event(INVOKE), arguments(std::move(arguments)) {}

    std::vector<std::string> arguments;
};

}  // namespace kit
