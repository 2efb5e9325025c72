#pragma once

#include <memory>

namespace kit {

// A weak token of an object's lifetime: callbacks that may fire later hold one and skip once it has expired.
class Guard {
public:
    Guard() = default;
    explicit Guard(std::weak_ptr<const void> token) : _token(std::move(token)), _isSet(true) {}

    // An unset guard never expires: the callback owns everything it touches.
    bool isAlive() const { return !_isSet || !_token.expired(); }
    bool isSet() const { return _isSet; }

private:
    std::weak_ptr<const void> _token;
    bool _isSet = false;
};

// Base of objects that hand out guards. The token dies with the object, however the object is owned.
class Guarded {
public:
    Guarded() = default;
    Guarded(const Guarded&) : Guarded() {}
    Guarded& operator=(const Guarded&) { return *this; }
    virtual ~Guarded() = default;

    Guard guard() const { return Guard(_lifetime); }

private:
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

}  // namespace kit
