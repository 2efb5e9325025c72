#pragma once

#include <memory>
#include <utility>

namespace kit {

class DelayedCall;
class Tween;

// The one field an owner keeps per purpose for a delayed call or a tween: it cancels what it names when it is
// reset (`= {}`), given another, or destroyed, so dispose and the destructor need no cancel of their own.
// It holds the object weakly (the juggler owns it), so a finished object is freed and a callback that captures
// its owner makes no cycle. Move-only, so that one cancel belongs to one owner.
template <class T>
class ScheduledHandle {
public:
    ScheduledHandle() = default;
    // From what Juggler::tween and Juggler::delayCall return.
    ScheduledHandle(const std::shared_ptr<T>& object) : _object(object) {}
    ScheduledHandle(ScheduledHandle&& other) noexcept : _object(std::exchange(other._object, {})) {}
    ScheduledHandle& operator=(ScheduledHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            _object = std::exchange(other._object, {});
        }
        return *this;
    }
    ScheduledHandle(const ScheduledHandle&) = delete;
    ScheduledHandle& operator=(const ScheduledHandle&) = delete;
    ~ScheduledHandle() { cancel(); }

    // Cancels and forgets; safe from inside the object's own callback.
    void cancel() {
        if (auto object = std::exchange(_object, {}).lock()) object->cancel();
    }

    // True while the object is still to run: not finished, not cancelled, not dropped by its clock.
    bool isScheduled() const {
        auto object = _object.lock();
        return object && !object->isFinished();
    }
    explicit operator bool() const { return isScheduled(); }

    // The object while its clock still holds it, else null.
    T* get() const { return _object.lock().get(); }
    T* operator->() const { return get(); }

private:
    std::weak_ptr<T> _object;
};

using DelayedCallHandle = ScheduledHandle<DelayedCall>;
using TweenHandle = ScheduledHandle<Tween>;

}  // namespace kit
