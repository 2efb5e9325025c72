#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "kit/events/Event.h"
#include "kit/util/Guard.h"

namespace kit {

// A callable that can be compared: two listeners made by listen(object, &Class::member) with the same object and
// member are equal, so a dispatcher keeps one registration of them per type and removes them by value. A listener
// made from a plain function gets a fresh identity; keep it to remove the registration. Every listener may carry
// a guard of its owner and is skipped once the owner is gone.
class Listener {
public:
    using Function = std::function<void(Event&)>;

    Listener() = default;

    // A listener with its own identity. With a guard it never runs after the guarded object is destroyed.
    static Listener fromFunction(Function function, Guard owner = {});

    void operator()(Event& event) const;
    bool isAlive() const { return _owner.isAlive(); }
    explicit operator bool() const { return static_cast<bool>(_function); }

    bool operator==(const Listener& other) const { return _identity == other._identity; }
    bool operator!=(const Listener& other) const { return !(*this == other); }

    // Builds the identity of a bound member: the object's address, the member's type and its bytes.
    template <class T, class Member>
    static std::string memberIdentity(const T* object, Member member) {
        std::string identity(sizeof(object) + sizeof(member), '\0');
        std::memcpy(identity.data(), &object, sizeof(object));
        std::memcpy(identity.data() + sizeof(object), &member, sizeof(member));
        return identity + typeid(Member).name();
    }

private:
    template <class T, class E>
    friend Listener listen(T* object, void (T::*member)(E&));
    template <class T>
    friend Listener listen(T* object, void (T::*member)());

    Listener(Function function, std::string identity, Guard owner)
        : _function(std::move(function)), _identity(std::move(identity)), _owner(std::move(owner)) {}

    Function _function;
    std::string _identity;
    Guard _owner;
};

// Binds a member function of a guarded object. The handler's parameter may be any Event subclass: the event is
// cast to it, so a handler must only be registered for types whose events are of that class.
template <class T, class E>
Listener listen(T* object, void (T::*member)(E&)) {
    static_assert(std::is_base_of_v<Guarded, T>, "listeners bind to objects that derive from kit::Guarded");
    static_assert(std::is_base_of_v<Event, E>, "handlers take a kit::Event or a subclass");
    return Listener([object, member](Event& event) { (object->*member)(static_cast<E&>(event)); },
                    Listener::memberIdentity(object, member), object->guard());
}

template <class T>
Listener listen(T* object, void (T::*member)()) {
    static_assert(std::is_base_of_v<Guarded, T>, "listeners bind to objects that derive from kit::Guarded");
    return Listener([object, member](Event&) { (object->*member)(); }, Listener::memberIdentity(object, member),
                    object->guard());
}

}  // namespace kit
