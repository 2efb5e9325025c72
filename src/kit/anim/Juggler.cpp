#include "kit/anim/Juggler.h"

#include <algorithm>

namespace kit {

Juggler& Juggler::instance() {
    static Juggler juggler;
    return juggler;
}

void Juggler::add(const std::shared_ptr<Animatable>& object) {
    if (!object || contains(object.get())) return;
    _entries.push_back(Entry{object, nullptr, object.get()});
}

void Juggler::adopt(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    const Animatable* identity = object.get();
    _entries.push_back(Entry{{}, std::move(object), identity});
}

void Juggler::remove(const Animatable* object) {
    if (!object) return;
    for (auto& entry : _entries) {
        if (entry.identity == object) {
            entry = Entry{};
        }
    }
}

bool Juggler::contains(const Animatable* object) const {
    if (!object) return false;
    return std::any_of(_entries.begin(), _entries.end(), [object](const Entry& entry) {
        return entry.identity == object && (entry.owned || !entry.weak.expired());
    });
}

void Juggler::purge() {
    for (auto& entry : _entries) entry = Entry{};
    if (!_isAdvancing) _entries.clear();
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
    for (auto& entry : _entries) {
        auto object = entry.lock();
        auto* tween = dynamic_cast<Tween*>(object.get());
        if (tween && tween->isTargeting(target)) {
            tween->cancel();
            entry = Entry{};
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
        if (!object) continue;
        object->advanceTime(seconds);
        if (i < _entries.size() && _entries[i].identity == object.get() && object->isFinished()) {
            _entries[i] = Entry{};
        }
    }

    _isAdvancing = wasAdvancing;
    if (!_isAdvancing) {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                      [](const Entry& entry) { return !entry.owned && entry.weak.expired(); }),
                       _entries.end());
    }
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) {
        return entry.owned || !entry.weak.expired();
    }));
}

}  // namespace kit
