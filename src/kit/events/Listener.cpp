/*
 * Gives each listener made from a plain function a fresh numbered identity, so that two made from
 * the same function differ, and calls a listener only while its guard reports the owner alive.
 */
#include "kit/events/Listener.h"

#include <cstdint>

namespace kit {

Listener Listener::fromFunction(Function function, Guard owner) {
    static std::uint64_t nextIdentity = 0;
    std::string identity = "fn#" + std::to_string(++nextIdentity);
    return Listener(std::move(function), std::move(identity), std::move(owner));
}

void Listener::operator()(Event& event) const {
    if (_function && _owner.isAlive()) _function(event);
}

}  // namespace kit
