#include "game/utils/EventMap.h"

#include <algorithm>

namespace pelk {

EventMap::~EventMap() { removeAllMappedEvents(); }

void EventMap::addMap(kit::EventDispatcher& target, const std::string& event, const kit::Listener& handler) {
    if (!handler || find(target, event, handler) != _entries.end()) return;
    // Entries of destroyed dispatchers can never be removed by a caller; drop them so they do not pile up.
    std::erase_if(_entries, [](const Entry& entry) { return !entry.targetAlive.isAlive(); });
    target.addEventListener(event, handler);
    _entries.push_back(Entry{&target, target.guard(), event, handler});
}

void EventMap::removeMap(kit::EventDispatcher& target, const std::string& event, const kit::Listener& handler) {
    auto found = find(target, event, handler);
    if (found == _entries.end()) return;
    _entries.erase(found);
    target.removeEventListener(event, handler);
}

void EventMap::removeAllForDispatcher(const kit::EventDispatcher& target) {
    for (auto index = _entries.size(); index-- > 0;) {
        if (_entries[index].isFor(target)) _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void EventMap::removeAllMappedEvents() {
    // Taken out first, so that the map is already empty should a removal reach back into it.
    std::vector<Entry> entries = std::move(_entries);
    _entries.clear();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->targetAlive.isAlive()) entry->target->removeEventListener(entry->event, entry->handler);
    }
}

std::vector<EventMap::Entry>::iterator EventMap::find(const kit::EventDispatcher& target, const std::string& event,
                                                      const kit::Listener& handler) {
    return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.isFor(target) && entry.event == event && entry.handler == handler;
    });
}

}  // namespace pelk
