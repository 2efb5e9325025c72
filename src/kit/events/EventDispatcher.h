#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/events/Event.h"
#include "kit/events/Listener.h"
#include "kit/util/Guard.h"

namespace kit {

// Dispatches string-typed events to listeners. Handlers may add and remove listeners, and may destroy the
// dispatcher itself: a listener removed during a dispatch is not called later in it, one added is first called
// by the next dispatch, and a dispatch stops once its dispatcher is gone.
class EventDispatcher : public Guarded {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override = default;

    // One registration per listener and type: adding an equal listener again does nothing.
    void addEventListener(const std::string& type, const Listener& listener);
    void removeEventListener(const std::string& type, const Listener& listener);
    // Without a type, removes every listener of every type.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, const Listener& listener) const;

    void dispatchEvent(Event& event);
    // Convenience for events without fields of their own.
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The next dispatcher of a bubbling event; display objects answer their parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    // Runs this dispatcher's listeners for the event; false when the dispatcher was destroyed meanwhile.
    bool invokeListeners(Event& event);

    std::map<std::string, std::vector<Listener>, std::less<>> _listeners;
};

}  // namespace kit
