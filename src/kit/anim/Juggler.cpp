#include "kit/anim/Juggler.h"

#include <algorithm>

namespace kit {

Juggler& Juggler::instance() {
    static Juggler juggler;
    return juggler;
}

// A plain scan of the entries made each of these as dear as the whole clock: 42 % of the instructions of one move
// across a 100 × 100 grid went to add, adopt and remove.
const Juggler::Entry* Juggler::find(const Animatable* object) const {
    const auto found = _indexOf.find(object);
    if (found == _indexOf.end()) return nullptr;
    const Entry& entry = _entries[found->second];
    return entry.identity == object ? &entry : nullptr;
}

void Juggler::append(Entry entry) {
    if (_spareNodes.empty()) {
        _indexOf[entry.identity] = _entries.size();
    } else {
        // A node of an entry that went, so that a clock of short-lived objects does not allocate for each.
        auto node = std::move(_spareNodes.back());
        _spareNodes.pop_back();
        node.key() = entry.identity;
        node.mapped() = _entries.size();
        _indexOf.insert(std::move(node));
    }
    _entries.push_back(std::move(entry));
}

void Juggler::clearEntry(std::size_t index) {
    Entry& entry = _entries[index];
    if (!entry.identity) return;
    // Its address may name a newer entry by now, if the object died unremoved and another took its place.
    const auto found = _indexOf.find(entry.identity);
    if (found != _indexOf.end() && found->second == index) _spareNodes.push_back(_indexOf.extract(found));
    entry = Entry{};
    ++_gaps;
}

void Juggler::add(const std::shared_ptr<Animatable>& object) {
    if (!object || contains(object.get())) return;
    append(Entry{object, nullptr, object.get()});
}

void Juggler::adopt(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    const Animatable* identity = object.get();
    append(Entry{{}, std::move(object), identity});
}

void Juggler::remove(const Animatable* object) {
    if (!object) return;
    const auto found = _indexOf.find(object);
    if (found != _indexOf.end()) clearEntry(found->second);
}

bool Juggler::contains(const Animatable* object) const {
    if (!object) return false;
    const Entry* entry = find(object);
    return entry && (entry->owned || !entry->weak.expired());
}

void Juggler::purge() {
    for (auto& entry : _entries) entry = Entry{};
    _indexOf.clear();
    _gaps = _entries.size();
    if (!_isAdvancing) compact();
}

std::shared_ptr<Tween> Juggler::tween(const std::shared_ptr<PropertyTarget>& target, double durationSeconds,
                                      std::initializer_list<std::pair<std::string, double>> properties,
                                      std::string_view transition) {
    auto tween = std::make_shared<Tween>(target, durationSeconds, transition);
    for (const auto& [name, value] : properties) tween->animate(name, value);
    adopt(tween);
    return tween;
}

void Juggler::removeTweens(const PropertyTarget* target) {
    if (!target) return;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        auto object = _entries[i].lock();
        auto* tween = dynamic_cast<Tween*>(object.get());
        if (tween && tween->isTargeting(target)) {
            tween->cancel();
            clearEntry(i);
        }
    }
}

bool Juggler::containsTweens(const PropertyTarget* target) const {
    return std::any_of(_entries.begin(), _entries.end(), [target](const Entry& entry) {
        auto object = entry.lock();
        auto* tween = dynamic_cast<Tween*>(object.get());
        return tween && !tween->isComplete() && tween->isTargeting(target);
    });
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> call, double delaySeconds, Guard owner) {
    auto delayed = std::make_shared<DelayedCall>(std::move(call), delaySeconds, std::move(owner));
    adopt(delayed);
    return delayed;
}

void Juggler::advanceTime(double seconds) {
    _elapsedTime += seconds;
    const bool wasAdvancing = _isAdvancing;
    _isAdvancing = true;

    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
        // Lock first: the object stays alive through its own step even if the step removes it.
        std::shared_ptr<Animatable> object = _entries[i].lock();
        if (!object) {
            clearEntry(i);
            continue;
        }
        object->advanceTime(seconds);
        if (i < _entries.size() && _entries[i].identity == object.get() && object->isFinished()) clearEntry(i);
    }

    _isAdvancing = wasAdvancing;
    // Closing the gaps moves every entry behind them: done once they are half the list, it costs each gap once.
    if (!_isAdvancing && _gaps * 2 > _entries.size()) compact();
}

void Juggler::compact() {
    // In place, so that only the entries that move have their index rewritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].owned && _entries[i].weak.expired()) {
            clearEntry(i);
            continue;
        }
        if (kept != i) {
            _entries[kept] = std::move(_entries[i]);
            _indexOf[_entries[kept].identity] = kept;
        }
        ++kept;
    }
    _entries.resize(kept);
    _gaps = 0;
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) {
        return entry.owned || !entry.weak.expired();
    }));
}

}  // namespace kit
