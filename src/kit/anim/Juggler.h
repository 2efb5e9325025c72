#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/anim/Animatable.h"
#include "kit/anim/DelayedCall.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/anim/Tween.h"

namespace kit {

// The animation clock: advances its objects by the elapsed seconds, in the order they were added.
//
// Ownership: add() holds an object weakly, so the caller keeps it alive and it drops off the clock when it is
// destroyed; tween(), delayCall() and adopt() give the juggler ownership until the object finishes or is removed.
// An owner keeps what tween() and delayCall() return in a ScheduledHandle field, one per purpose: assigning the
// field (`= {}` or the next one) or destroying it cancels the old, and the owner's guard (delayCall's argument,
// Tween::setOwner) keeps a callback from reaching an owner that is gone.
// Objects added during an advance are first advanced by the next one; objects removed during an advance are not
// advanced again by it.
class Juggler : public Animatable {
public:
    // The game's one animation clock.
    static Juggler& instance();

    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    void add(const std::shared_ptr<Animatable>& object);
    void adopt(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    void purge();

    // A tween of named properties, owned by the juggler; configure it through the returned handle.
    std::shared_ptr<Tween> tween(const std::shared_ptr<PropertyTarget>& target, double durationSeconds,
                                 std::initializer_list<std::pair<std::string, double>> properties = {},
                                 std::string_view transition = Transitions::LINEAR);
    void removeTweens(const PropertyTarget* target);
    bool containsTweens(const PropertyTarget* target) const;

    std::shared_ptr<DelayedCall> delayCall(std::function<void()> call, double delaySeconds, Guard owner = {});

    void advanceTime(double seconds) override;
    double elapsedTime() const { return _elapsedTime; }
    std::size_t size() const;

private:
    struct Entry {
        std::weak_ptr<Animatable> weak;
        std::shared_ptr<Animatable> owned;
        const Animatable* identity = nullptr;

        std::shared_ptr<Animatable> lock() const { return owned ? owned : weak.lock(); }
    };

    // The live entry of each object, by index into _entries; rebuilt when an advance closes the gaps.
    const Entry* find(const Animatable* object) const;
    void append(Entry entry);
    // Leaves a gap where the entry was, closed by a later compact().
    void clearEntry(std::size_t index);
    void compact();

    std::vector<Entry> _entries;
    std::unordered_map<const Animatable*, std::size_t> _indexOf;
    std::vector<std::unordered_map<const Animatable*, std::size_t>::node_type> _spareNodes;
    std::size_t _gaps = 0;
    double _elapsedTime = 0;
    bool _isAdvancing = false;
};

}  // namespace kit
