#pragma once

#include <cstdint>

#include "kit/events/Event.h"

namespace kit {

// A key went down or up. Codes follow the common runtime convention: letters are their upper-case character
// codes, digits theirs, and Escape and the Android Back key both arrive as BACK. Sent on the stage.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    static constexpr std::uint32_t BACKSPACE = 8;
    static constexpr std::uint32_t TAB = 9;
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t SPACE = 32;
    static constexpr std::uint32_t LEFT = 37;
    static constexpr std::uint32_t UP = 38;
    static constexpr std::uint32_t RIGHT = 39;
    static constexpr std::uint32_t DOWN = 40;
    static constexpr std::uint32_t BACK = 0x01000016;

    KeyboardEvent(std::string type, std::uint32_t keyCode) : Event(std::move(type)), keyCode(keyCode) {}

    std::uint32_t keyCode;
    // Set by a handler that consumed the key (the Back key, for instance), so the runtime does not act on it.
    bool isDefaultPrevented = false;
    void preventDefault() { isDefaultPrevented = true; }
};

}  // namespace kit
