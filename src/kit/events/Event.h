#pragma once

#include <any>
#include <string>

namespace kit {

class EventDispatcher;

// A string-typed event. Subclasses carry their data in public fields and are dispatched by reference,
// usually from the stack; target and currentTarget are valid only during the dispatch.
class Event {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ENTER_FRAME = "enterFrame";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    // Anything the sender attaches; empty unless given. Subclasses prefer typed fields.
    const std::any& data() const { return _data; }
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    void stopPropagation() { _isPropagationStopped = true; }
    void stopImmediatePropagation() {
        _isPropagationStopped = true;
        _isImmediatePropagationStopped = true;
    }
    bool isPropagationStopped() const { return _isPropagationStopped; }
    bool isImmediatePropagationStopped() const { return _isImmediatePropagationStopped; }

private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _isPropagationStopped = false;
    bool _isImmediatePropagationStopped = false;
};

}  // namespace kit
