/*
 * Keeps the listeners of each event type in the order they were added and runs them when an event
 * is dispatched. dispatchEvent settles the target, then either runs this object's own listeners or
 * walks the chain of bubble parents, with invokeListeners handling one object at a time. Handlers
 * may change the lists or destroy dispatchers in the middle of this, so both methods loop over
 * copies and ask a guard before they touch an object again.
 */
#include "kit/events/EventDispatcher.h"

#include <algorithm>

namespace kit {

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener) {
    if (!listener) return;
    auto& list = _listeners[type];
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener) {
    auto found = _listeners.find(type);
    if (found == _listeners.end()) return;
    auto& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    // Erasing the entry also destroys the vector that `list` refers to, so nothing may use it
    // after this line.
    if (list.empty()) _listeners.erase(found);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        _listeners.clear();
    } else {
        _listeners.erase(type);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto found = _listeners.find(type);
    return found != _listeners.end() && !found->second.empty();
}

bool EventDispatcher::hasEventListener(const std::string& type, const Listener& listener) const {
    auto found = _listeners.find(type);
    if (found == _listeners.end()) return false;
    return std::find(found->second.begin(), found->second.end(), listener) != found->second.end();
}

void EventDispatcher::dispatchEvent(Event& event) {
    // A handler may pass the same event on to another dispatcher: the target is then already set
    // and stays the first one. The old value is put back at the end, so the outermost dispatch
    // leaves the event without a target, ready for another use.
    EventDispatcher* previousTarget = event._target;
    if (!event._target) event._target = this;

    if (!event.bubbles()) {
        invokeListeners(event);
    } else {
        // The chain is taken before any handler runs, so that handlers that move objects do not redirect it.
        std::vector<std::pair<EventDispatcher*, Guard>> chain;
        for (EventDispatcher* node = this; node; node = node->bubbleParent()) chain.emplace_back(node, node->guard());
        for (auto& [node, alive] : chain) {
            // An ancestor destroyed by an earlier handler ends the walk, even if dispatchers
            // further up the chain still exist.
            if (!alive.isAlive()) break;
            if (!node->invokeListeners(event) || event.isPropagationStopped()) break;
        }
    }
    event._target = previousTarget;
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

bool EventDispatcher::invokeListeners(Event& event) {
    auto found = _listeners.find(event.type());
    if (found == _listeners.end() || found->second.empty()) return true;

    const Guard self = guard();
    const std::string type = event.type();
    // The loop runs over a copy because a handler may add to the list or erase its map entry,
    // which would invalidate iterators into it.
    const std::vector<Listener> snapshot = found->second;
    EventDispatcher* previousCurrent = event._currentTarget;
    event._currentTarget = this;
    for (const Listener& listener : snapshot) {
        // A listener removed by an earlier handler of this dispatch is skipped.
        if (!hasEventListener(type, listener)) continue;
        listener(event);
        // Must come straight after the call: the next hasEventListener would read the map of a
        // destroyed object.
        if (!self.isAlive()) return false;
        if (event.isImmediatePropagationStopped()) break;
    }
    event._currentTarget = previousCurrent;
    return true;
}

}  // namespace kit
