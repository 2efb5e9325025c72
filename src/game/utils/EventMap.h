#pragma once

#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"
#include "kit/events/Listener.h"
#include "kit/util/Guard.h"

namespace pelk {

// The listeners one object has attached to other objects' events, so that it can take them all off at once;
// owned by that object (usually a field named eventMap).
//
// Handlers are kit listeners: kit::listen(this, &Class::onX) is guarded by its object, so a listener that this map
// has forgotten but left attached never runs once its object is gone. A dispatcher destroyed before the map is
// never touched again.
class EventMap {
public:
    EventMap() = default;
    EventMap(const EventMap&) = delete;
    EventMap& operator=(const EventMap&) = delete;
    // Detaches what is still recorded: a map dies with its owner, and so do the owner's listeners.
    ~EventMap();

    // Attaches and records the triple unless it is recorded already.
    void addMap(kit::EventDispatcher& target, const std::string& event, const kit::Listener& handler);
    // Detaches and forgets the triple if it is recorded; a listener attached by other means is left alone.
    void removeMap(kit::EventDispatcher& target, const std::string& event, const kit::Listener& handler);
    // Forgets the target's triples but leaves their listeners attached.
    void removeAllForDispatcher(const kit::EventDispatcher& target);
    // Detaches every recorded listener, the last recorded first, and forgets them all.
    void removeAllMappedEvents();

private:
    struct Entry {
        kit::EventDispatcher* target;
        kit::Guard targetAlive;
        std::string event;
        kit::Listener handler;

        // A dead target never matches, even when a new dispatcher now lives at its address.
        bool isFor(const kit::EventDispatcher& other) const { return target == &other && targetAlive.isAlive(); }
    };

    std::vector<Entry>::iterator find(const kit::EventDispatcher& target, const std::string& event,
                                      const kit::Listener& handler);

    std::vector<Entry> _entries;
};

}  // namespace pelk
